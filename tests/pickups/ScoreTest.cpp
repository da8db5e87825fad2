#include "PickupsFixture.h"

#include "framework/TextProxy.h"
#include "platform/core/NumberLocale.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ScoreTest : public PickupsFixture {
protected:
    void SetUp() override {
        PickupsFixture::SetUp();
        AddPrefab("Stinger", {{"name", "Stinger"},
                              {"components",
                               {{{"type", "TextLabel"}, {"text", "template"}},
                                {{"type", "TextProxy"}},
                                {{"type", "ScoreStinger"}}}}});
        game->scoreStingerTemplate = engine::Resources::Load<engine::Prefab>("Stinger");
        engine::SetNumberLocale(engine::NumberLocale::Invariant());
    }

    static std::vector<ScoreStinger*> Stingers() {
        std::vector<ScoreStinger*> out;
        engine::GameObject::FindObjectsOfType(out);
        return out;
    }
};

TEST_F(ScoreTest, EachScoreShowsItsOwnGroupedStingerThatRemovesItself) {
    game->IncrementScoreWithStinger(1234, {0.0f, 0.0f, 0.0f});
    game->IncrementScoreWithStinger(250, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(game->Score(), 1484);
    std::vector<std::string> texts;
    for (ScoreStinger* s : Stingers()) texts.push_back(s->GetComponent<Vellicor::TextProxy>()->text());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"+1,234", "+250"}));

    Step(20);  // 0.4 s: popped in and rising
    ASSERT_EQ(Stingers().size(), 2u);
    EXPECT_NEAR(Stingers()[0]->transform().position().y, 1.0f, 0.05f);
    Step(25);  // 0.9 s
    EXPECT_TRUE(Stingers().empty());
}

// A played-out stinger rests for the next score and plays again from its start.
TEST_F(ScoreTest, APlayedOutStingerShowsTheNextScore) {
    game->IncrementScoreWithStinger(40, {0.0f, 0.0f, 0.0f});
    ASSERT_EQ(Stingers().size(), 1u);
    const engine::ObjectHandle first = Stingers()[0]->gameObject().Handle();
    Step(45);  // 0.9 s: played out
    ASSERT_TRUE(Stingers().empty());

    game->IncrementScoreWithStinger(5000, {3.0f, 0.0f, 7.0f});
    ASSERT_EQ(Stingers().size(), 1u);
    ScoreStinger* again = Stingers()[0];
    EXPECT_EQ(again->gameObject().Handle(), first) << "the rested stinger is used again";
    EXPECT_EQ(again->GetComponent<Vellicor::TextProxy>()->text(), "+5,000");
    EXPECT_EQ(again->transform().position(), engine::Vector3(3.0f, 0.0f, 7.0f));
    EXPECT_EQ(again->GetComponent<engine::TextLabel>()->alpha(), 1.0f);
    Step(20);
    EXPECT_NEAR(again->transform().position().y, 1.0f, 0.05f) << "it rises again from the new point";
    Step(25);
    EXPECT_TRUE(Stingers().empty());
    EXPECT_EQ(game->Score(), 5040);
}

TEST_F(ScoreTest, StingerWithoutAValueKeepsTheTemplateText) {
    engine::GameObject* clone = engine::Instantiate(game->scoreStingerTemplate);
    EXPECT_EQ(clone->GetComponent<Vellicor::TextProxy>()->text(), "template");
    EXPECT_EQ(clone->GetComponent<engine::TextLabel>()->alpha(), 1.0f);
}

TEST_F(ScoreTest, ScoreTriggerReadsWhenItPays) {
    struct Case {
        const char* name;
        TriggerType expected;
    };
    for (const Case c : {Case{"TriggerOnEnter", TriggerType::TriggerOnEnter},
                         Case{"TriggerOnExit", TriggerType::TriggerOnExit}}) {
        AddPrefab("Volume", {{"name", "Volume"}, {"components", {{{"type", "ScoreTrigger"}, {"triggerType", c.name}}}}});
        engine::GameObject* volume = engine::Instantiate(engine::Resources::Load<engine::Prefab>("Volume"));
        EXPECT_EQ(volume->GetComponent<ScoreTrigger>()->TriggerOn(), c.expected) << c.name;
    }
}

}  // namespace
