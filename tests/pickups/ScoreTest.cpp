/*
 * Checks the floating score texts, called stingers, from the score call to their end, and how a
 * score trigger reads its setting. A score goes in through the game manager, which adds it to the
 * total and shows a stinger taken from the kept ones where it can. The tests then step time and
 * look at text, position, opacity and object identity. Because stingers are reused, much of the
 * checking is that nothing of an earlier run shows in a later one.
 */
#include "PickupsFixture.h"

#include "framework/TextProxy.h"
#include "platform/core/NumberLocale.h"
#include "platform/ui/TextLabel.h"
#include "util/EffectPool.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ScoreTest : public PickupsFixture {
protected:
    // The base set-up must run first: it registers the types this template names and creates game.
    void SetUp() override {
        PickupsFixture::SetUp();
        // The text "template" marks a label that no score has written to, which the test without a
        // value relies on.
        AddPrefab("Stinger", {{"name", "Stinger"},
                              {"components",
                               {{{"type", "TextLabel"}, {"text", "template"}},
                                {{"type", "TextProxy"}},
                                {{"type", "ScoreStinger"}}}}});
        game->scoreStingerTemplate = engine::Resources::Load<engine::Prefab>("Stinger");
        // Pins digit grouping to a comma, so "+1,234" does not depend on the machine's locale.
        engine::SetNumberLocale(engine::NumberLocale::Invariant());
    }

    // Finds the stingers now showing. A rested one is passed over: the list is empty after a
    // stinger plays out, although the same object comes back for the next score.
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
    // The order of the search is not relied on. Once sorted, "+1,234" comes before "+250" because
    // '1' sorts before '2'.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"+1,234", "+250"}));

    Step(20);  // 0.4 s: popped in and rising
    ASSERT_EQ(Stingers().size(), 2u);
    // Both stingers started at height 0, so it does not matter which one comes first.
    EXPECT_NEAR(Stingers()[0]->transform().position().y, 1.0f, 0.05f);
    Step(25);  // 0.9 s
    EXPECT_TRUE(Stingers().empty());
}

// A played-out stinger rests for the next score and plays again from its start.
TEST_F(ScoreTest, APlayedOutStingerShowsTheNextScore) {
    game->IncrementScoreWithStinger(40, {0.0f, 0.0f, 0.0f});
    ASSERT_EQ(Stingers().size(), 1u);
    // The handle is kept so that a later stinger can be compared with this one by identity.
    const engine::ObjectHandle first = Stingers()[0]->gameObject().Handle();
    Step(45);  // 0.9 s: played out
    ASSERT_TRUE(Stingers().empty());

    game->IncrementScoreWithStinger(5000, {3.0f, 0.0f, 7.0f});
    ASSERT_EQ(Stingers().size(), 1u);
    ScoreStinger* again = Stingers()[0];
    EXPECT_EQ(again->gameObject().Handle(), first) << "the rested stinger is used again";
    EXPECT_EQ(again->GetComponent<Vellicor::TextProxy>()->text(), "+5,000");
    EXPECT_EQ(again->transform().position(), engine::Vector3(3.0f, 0.0f, 7.0f));
    // The first run faded the label out, so a reused stinger must be set back to full opacity.
    EXPECT_EQ(again->GetComponent<engine::TextLabel>()->alpha(), 1.0f);
    Step(20);
    EXPECT_NEAR(again->transform().position().y, 1.0f, 0.05f) << "it rises again from the new point";
    Step(25);
    EXPECT_TRUE(Stingers().empty());
    EXPECT_EQ(game->Score(), 5040);
}

// Scores faster than the kept stingers play out: the oldest gives way and shows the new score for a
// whole lifetime (its first run's end does not cut it short), and no stinger is built mid-run.
TEST_F(ScoreTest, WithEveryKeptStingerShowingTheOldestShowsTheNewScore) {
    // Two kept stingers against three scores: the third score finds none free.
    EffectPool::Prewarm(game->scoreStingerTemplate, 2);
    game->IncrementScoreWithStinger(10, {0.0f, 0.0f, 0.0f});
    ASSERT_EQ(Stingers().size(), 1u);
    const engine::ObjectHandle oldest = Stingers()[0]->gameObject().Handle();
    Step(25);  // 0.5 s: shrinking and fading
    // The test compares against a count taken here, so earlier shortfalls do not matter. The score
    // of 20 takes the free stinger; the score of 30 finds none and adds the one shortfall.
    const int shortfalls = EffectPool::ShortfallCount();
    game->IncrementScoreWithStinger(20, {1.0f, 0.0f, 0.0f});
    game->IncrementScoreWithStinger(30, {2.0f, 0.0f, 5.0f});
    EXPECT_EQ(EffectPool::ShortfallCount(), shortfalls + 1);
    const std::vector<ScoreStinger*> showing = Stingers();
    ASSERT_EQ(showing.size(), 2u);
    const auto restarted = std::find_if(showing.begin(), showing.end(),
                                        [&](ScoreStinger* s) { return s->gameObject().Handle() == oldest; });
    ASSERT_NE(restarted, showing.end()) << "the oldest gives way; no third stinger is built";
    ScoreStinger* again = *restarted;
    EXPECT_EQ(again->GetComponent<Vellicor::TextProxy>()->text(), "+30");
    EXPECT_EQ(again->transform().position(), engine::Vector3(2.0f, 0.0f, 5.0f));
    EXPECT_EQ(again->GetComponent<engine::TextLabel>()->alpha(), 1.0f);
    // The first run is now 0.5 + 0.4 = 0.9 s old, by which time an undisturbed stinger has gone.
    // Still finding two shows that the restart dropped the old ending.
    Step(20);  // past where its first run ended
    ASSERT_EQ(Stingers().size(), 2u);
    EXPECT_NEAR(again->transform().position().y, 1.0f, 0.05f) << "it rises from the new point";
    // Now 0.9 s after the restart, so both have played out.
    Step(25);
    EXPECT_TRUE(Stingers().empty());
    EXPECT_EQ(game->Score(), 60);
}

// The clone is made directly from the template and not through a score, so nothing gives it a
// value to show.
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
        // The same name is added again on the second pass, so the load below must give the newer
        // template for the exit case to hold.
        AddPrefab("Volume", {{"name", "Volume"}, {"components", {{{"type", "ScoreTrigger"}, {"triggerType", c.name}}}}});
        engine::GameObject* volume = engine::Instantiate(engine::Resources::Load<engine::Prefab>("Volume"));
        EXPECT_EQ(volume->GetComponent<ScoreTrigger>()->TriggerOn(), c.expected) << c.name;
    }
}

}  // namespace
