/*
 * Checks how firing a ChallengeTrigger becomes progress on the manager's active challenges, and
 * that a trigger is used up by its first firing whether or not it counted. AskFor installs a
 * ladder that wants a given attribute, MakeTrigger creates a trigger of a given type, and the
 * tests read the result through the fixture's Record. The ladder has to be in place before Fire,
 * because progress lands on the challenges active at that moment.
 */
#include "ChallengeTestSupport.h"

using challengetest::ChallengeFixture;
using Type = ChallengeTrigger::TriggerType;
using A = ChallengeAttribute;

namespace {

class ChallengeTriggerTest : public ChallengeFixture {
protected:
    // The returned pointer is not owned by the caller; the object lives in the fixture's engine.
    ChallengeTrigger* MakeTrigger(Type type) {
        auto* trigger = engine::GameObject::Create("Trigger")->AddComponent<ChallengeTrigger>();
        trigger->SetTriggerType(type);
        return trigger;
    }
    // Slots 1 and 2 share one challenge, so a single report must advance two records. Slot 3 is
    // always a jump, and targets of 10 keep one report well short of completion. Both ladders are
    // the same, so it doesn't matter which world is current.
    void AskFor(A attribute) {
        std::vector<ChallengeRankGroup> ladder(1);
        ladder[0].challenge1 = challengetest::Make(attribute, ChallengeContext::MultipleRuns, 10);
        ladder[0].challenge2 = ladder[0].challenge1;
        ladder[0].challenge3 = challengetest::Make(A::Jump, ChallengeContext::SingleRun, 10);
        manager->SetLadders(ladder, ladder);
    }
};

TEST_F(ChallengeTriggerTest, EachTypeReportsItsAttributeOnce) {
    const std::pair<Type, A> table[] = {
        {Type::Van, A::JumpOntoVan},
        {Type::Bus, A::JumpOntoBus},
        {Type::GolfCart, A::JumpOntoGolfCart},
        {Type::ShoppingTrolley, A::JumpOntoShoppingTrolley},
        {Type::BumperCar, A::JumpOverBumperCar},
        {Type::Speaker, A::JumpOnSpeaker},
        {Type::DanceFloor, A::JumpOntoDanceFloor},
        {Type::GiftTable, A::JumpOverGiftTable},
        {Type::DancingTrinklet, A::JumpOverDancingTrinklet},
        {Type::CakeTable, A::SlideUnderCakeTable},
        {Type::PartyBanner, A::RunThroughBanner},
    };
    for (const auto& [type, attribute] : table) {
        // A new ladder for each row gives records that start at zero, so the expected progress is
        // 1 every time.
        AskFor(attribute);
        ChallengeTrigger* trigger = MakeTrigger(type);
        trigger->Fire();
        // The second call must do nothing: the first disabled the trigger, and progress stays at 1
        // instead of reaching 2.
        trigger->Fire();
        EXPECT_EQ(Record(0).Progress(), 1) << engine::EnumName(type);
        EXPECT_EQ(Record(1).Progress(), 1) << engine::EnumName(type);
        EXPECT_FALSE(trigger->isEnabled());
    }
}

TEST_F(ChallengeTriggerTest, NoneAndUnknownTypesAreSpentWithoutCounting) {
    AskFor(A::Jump);
    // 42 matches no enumerator and must behave like None: no attribute, but still spent.
    for (Type type : {Type::None, static_cast<Type>(42)}) {
        ChallengeTrigger* trigger = MakeTrigger(type);
        EXPECT_TRUE(trigger->isEnabled());
        trigger->Fire();
        EXPECT_FALSE(trigger->isEnabled());
        EXPECT_EQ(ChallengeTrigger::AttributeFor(type), std::nullopt);
    }
    // Records 0 and 2 are both jump challenges here, one multi-run and one single-run, so a wrong
    // fallback to Jump would show up in either.
    EXPECT_EQ(Record(0).Progress(), 0);
    EXPECT_EQ(Record(2).Progress(), 0);
}

TEST_F(ChallengeTriggerTest, ATutorialRunSpendsTheTriggerWithoutCounting) {
    auto* profile = engine::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    profile->IsTutorialComplete = false;
    auto* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->StartGame();
    // Without a tutorial run the zero progress expected below would prove nothing, so the test
    // stops here if the flag was not picked up.
    ASSERT_TRUE(game->IsTutorialRun()) << "the run must read the profile's tutorial flag at its start";
    // A van trigger counts 1 against this same ladder outside the tutorial, which makes the
    // tutorial the only reason for the 0.
    AskFor(A::JumpOntoVan);
    ChallengeTrigger* trigger = MakeTrigger(Type::Van);
    trigger->Fire();
    EXPECT_FALSE(trigger->isEnabled());
    EXPECT_EQ(Record(0).Progress(), 0);
}

}  // namespace
