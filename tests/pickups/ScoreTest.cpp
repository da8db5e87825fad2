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
