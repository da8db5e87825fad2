// The menu: buttons that follow the selected character, buying with coins, switching worlds, the
// swipe on the menu, and the 3D carousel behind it (its slide, its models' parameters, the hand-over
// of the selected model to the runner, its models kept across the scene swap) and the rank-gated
// objects.

#include "StartScreenFixture.h"

#include "framework/TransitonScreen.h"
#include "game_flow/Events.h"
#include "game_flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "profile/LockUntilLevel.h"
#include "runner/CharacterSwipeManager.h"
#include "runner/InGameCharacter.h"
#include "track/SegmentPool.h"

#include <algorithm>

namespace starttest {
namespace {

// `index` is a place among the carousel's children. It equals the character index only while all
// models hang there: once one is handed to the runner, those behind it move down by one.
engine::Animator* ModelAnimator(const CharacterSelect& carousel, int index) {
    engine::Transform* child = carousel.transform().GetChild(index);
    return child != nullptr ? child->gameObject().GetComponentInChildren<engine::Animator>(true) : nullptr;
}

// --- the arrows -------------------------------------------------------------------------------

struct ArrowCase {
    // How many authored characters to keep, counted from the front of the list.
    int characters;
    int selected;
    // Whether each arrow is expected to be interactable.
    bool left;
    bool right;
};

class StartScreenArrows : public StartScreenFixture, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(StartScreenArrows, AnArrowIsGreyedAtItsEndOfTheList) {
    const ArrowCase c = GetParam();
    auto characters = AuthoredCharacters();
    // Guards the resize below, which would otherwise pad a shorter list with null characters.
    ASSERT_GE(static_cast<int>(characters.size()), c.characters);
    characters.resize(static_cast<size_t>(c.characters));
    Build(0, characters);
    // Selected before the menu opens, so the arrows' state comes from the screen's own opening and
    // not from a tap.
    profile->SetSelectedCharacterIdx(c.selected);
    ShowMenu();
    EXPECT_EQ(LeftArrow()->interactable(), c.left);
    EXPECT_EQ(RightArrow()->interactable(), c.right);
}

// With six characters the ends are index 0 and index 5. A list of one is both ends at once, so
// both arrows are grey.
INSTANTIATE_TEST_SUITE_P(Ends, StartScreenArrows,
                         ::testing::Values(ArrowCase{6, 0, false, true}, ArrowCase{6, 5, true, false},
                                           ArrowCase{6, 2, true, true}, ArrowCase{1, 0, false, false}));

TEST_F(StartScreenFixture, TappingTheArrowsWalksTheListAndStopsAtItsEnd) {
    Build(0);
    ShowMenu();
    const int last = static_cast<int>(profile->CharacterData().size()) - 1;
    // Two taps more than the walk needs. With six characters `last` is 5: five taps move, and the
    // other two land on a greyed arrow and must not wrap round or run past the end.
    for (int i = 0; i < last + 2; ++i) Tap(RightArrow());
    EXPECT_EQ(profile->SelectedCharacterIdx(), last);
    EXPECT_FALSE(RightArrow()->interactable());
    // One step back from the end has to make the right arrow usable again.
    Tap(LeftArrow());
    EXPECT_EQ(profile->SelectedCharacterIdx(), last - 1);
    EXPECT_TRUE(RightArrow()->interactable());
}

// --- buying -----------------------------------------------------------------------------------

TEST_F(StartScreenFixture, TooFewCoinsGreyTheBuyButtonUntilTheNextRefresh) {
    // 1,000 coins are fewer than Juniper's price of 2,500, but Pip is free, so the menu opens with
    // Play and without Buy.
    Build(1000);
    ShowMenu();
    EXPECT_TRUE(Shown(PlayButton()));
    EXPECT_FALSE(Shown(BuyButton()));

    Tap(RightArrow());
    ASSERT_EQ(profile->SelectedCharacterIdx(), kJuniper);
    EXPECT_FALSE(Shown(PlayButton()));
    ASSERT_TRUE(Shown(BuyButton()));
    EXPECT_FALSE(BuyButton()->interactable());
    EXPECT_EQ(PriceText(), "<sprite name=\"Coin\">2,500");

    // Coins earned elsewhere do not reach the button on their own, and a tap does nothing.
    profile->SetCoin(3000);
    // A full second of frames, to show that the screen does not poll the balance.
    Frames(60);
    EXPECT_FALSE(BuyButton()->interactable());
    Tap(BuyButton());
    EXPECT_EQ(profile->Coin(), 3000);
    EXPECT_FALSE(profile->CharacterData()[kJuniper]->IsUnlocked());

    // A selection change refreshes it.
    profile->SetSelectedCharacterIdx(kJuniper);
    // The index written is the one already selected, so the write itself causes the refresh, not a
    // change of value. No frame is stepped in between: the button updates within the call.
    EXPECT_TRUE(BuyButton()->interactable());
}

// The second way to refresh the button: the selection stays as it is and only the screen goes off
// and on.
TEST_F(StartScreenFixture, ReEnablingTheScreenRefreshesTheBuyButton) {
    Build(1000);
    profile->SetSelectedCharacterIdx(kJuniper);
    ShowMenu();
    ASSERT_FALSE(BuyButton()->interactable());
    // Exactly the price, so the comparison has to accept an equal balance.
    profile->SetCoin(2500);
    // Both switches happen without a frame between them, so the refresh must come from enabling
    // the screen itself.
    start->gameObject().SetActive(false);
    start->gameObject().SetActive(true);
    EXPECT_TRUE(BuyButton()->interactable());
}

// Follows one purchase from start to end: 2,500 coins minus 2,500 leaves 0, the unlock screen and
// its camera come on, the model plays its state, and OK leads back to a menu that now offers Play.
TEST_F(StartScreenFixture, BuyingWithExactlyThePriceUnlocksAndPlaysTheUnlock) {
    Build(2500);
    ShowMenu();
    Tap(RightArrow());
    Frames(30);
    // While locked, the name on the menu carries the lock prefix; after the purchase the same
    // label has to read plain "Juniper".
    const std::string lockedName = std::string(Character::kLockPrefix) + "Juniper";
    EXPECT_EQ(NameText(), lockedName);
    ASSERT_TRUE(BuyButton()->interactable());

    Tap(BuyButton());
    EXPECT_EQ(profile->Coin(), 0);
    const Character& juniper = *profile->CharacterData()[kJuniper];
    EXPECT_TRUE(juniper.IsUnlocked());
    // Asked separately from IsUnlocked because the two can differ: a free character is unlocked
    // without being purchased.
    EXPECT_TRUE(profile->IsCharacterPurchased(juniper));
    EXPECT_EQ(juniper.CharacterName(), "Juniper");
    EXPECT_TRUE(Shown(unlock));
    EXPECT_TRUE(characterCamera->enabled());

    Frame();
    engine::Animator* model = ModelAnimator(*carousel, kJuniper);
    ASSERT_NE(model, nullptr);
    // During a blend the state being entered is still the next one, so either answer means that
    // the unlock animation has begun.
    EXPECT_TRUE(model->GetCurrentStateInfo().IsName("Unlock") || model->GetNextStateInfo().IsName("Unlock"));

    auto* ok = unlock->transform().Find("OKButton")->gameObject().GetComponent<engine::Button>();
    Tap(ok);
    // One frame more than Tap already steps, to let the change of screens finish before it is
    // checked.
    Frame();
    EXPECT_FALSE(Shown(unlock));
    EXPECT_FALSE(characterCamera->enabled());
    ASSERT_TRUE(Shown(start));
    EXPECT_TRUE(Shown(PlayButton()));
    EXPECT_FALSE(Shown(BuyButton()));
    EXPECT_EQ(NameText(), "Juniper");
}

// Keeps the two questions apart: a cost of 0 is enough for IsUnlocked, while IsCharacterPurchased
// stays false because nothing was bought.
TEST_F(StartScreenFixture, AFreeCharacterIsUnlockedWithoutBeingOwned) {
    Build(0);
    const Character& pip = *profile->CharacterData()[0];
    ASSERT_EQ(pip.Cost(), 0);
    EXPECT_TRUE(pip.IsUnlocked());
    EXPECT_FALSE(profile->IsCharacterPurchased(pip));
    EXPECT_EQ(pip.CharacterName(), "Pip");
    EXPECT_FALSE(profile->CharacterData()[kJuniper]->IsUnlocked());
}

TEST_F(StartScreenFixture, ARestartThatSkipsTheMenuStillPreparesItsButtons) {
    Build(0);
    profile->SetSelectedCharacterIdx(kJuniper);
    // Both the selection and the skip flag have to be set before the GameManager is created, since
    // it acts on them within the single frame stepped below.
    profile->SetIsSkippingStartScreen(true);
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    Frame();
    // Never shown in this scene, yet ready for the selected (locked) character.
    EXPECT_FALSE(start->gameObject().activeSelf());
    // activeSelf is used instead of Shown because the parent screen is inactive: Shown would be
    // false for both buttons and could not tell them apart.
    EXPECT_TRUE(BuyButton()->gameObject().activeSelf());
    EXPECT_FALSE(PlayButton()->gameObject().activeSelf());
    EXPECT_EQ(PriceText(), "<sprite name=\"Coin\">2,500");
}

// --- worlds -----------------------------------------------------------------------------------

TEST_F(StartScreenFixture, AnOwnedSecondWorldSwitchesBackAndForthWithoutThePurchaseScreen) {
    Build(5000);
    // Owned before the menu opens, so each tap on the world button can switch straight away.
    profile->PurchaseBurrowbyPark();
    ShowMenu();
    // Fixes the starting world, without which the two switches below would prove nothing.
    ASSERT_EQ(challenges->World(), ChallengeWorld::Glimmerton);
    Tap(ChangeWorldButton());
    EXPECT_EQ(challenges->World(), ChallengeWorld::BurrowbyPark);
    EXPECT_FALSE(Shown(purchaseScreen));
    Tap(ChangeWorldButton());
    EXPECT_EQ(challenges->World(), ChallengeWorld::Glimmerton);
    EXPECT_FALSE(Shown(purchaseScreen));
}

TEST_F(StartScreenFixture, AnUnownedSecondWorldIsShownBehindThePurchaseScreen) {
    Build(0);
    ShowMenu();
    Tap(ChangeWorldButton());
    EXPECT_TRUE(Shown(purchaseScreen));
    // The world changes as soon as the button is tapped, before anything is paid.
    EXPECT_EQ(challenges->World(), ChallengeWorld::BurrowbyPark);
}

// --- the swipe on the menu --------------------------------------------------------------------

TEST_F(StartScreenFixture, AMenuSwipeTowardsAGreyedArrowDoesNothing) {
    Build(0);
    engine::GameObject::Create("SwipeInput")->AddComponent<CharacterSwipeManager>();
    ShowMenu();
    // Pip at index 0 is selected, so the left arrow is grey; the first swipe below relies on this.
    ASSERT_FALSE(LeftArrow()->interactable());

    // Counts selection signals, because the index alone is not enough: writing 0 over 0 would
    // leave it unchanged and still raise a refresh.
    int selectionWrites = 0;
    const engine::Connection watch =
        profile->CharacterSelectionDidChange.Connect([&](int32_t, const Character&) { ++selectionWrites; });

    // A finger moving right asks for the previous character: there is none, and nothing is asked.
    input->QueueSwipe(0, {150.0f, 600.0f}, {450.0f, 600.0f}, 5);
    // Ten frames give the queued swipe time to play out before the selection is read.
    Frames(10);
    EXPECT_EQ(profile->SelectedCharacterIdx(), 0);
    EXPECT_EQ(selectionWrites, 0);

    // Moving left brings in the next one.
    input->QueueSwipe(0, {450.0f, 600.0f}, {150.0f, 600.0f}, 5);
    Frames(10);
    EXPECT_EQ(profile->SelectedCharacterIdx(), 1);
}

// --- the carousel -----------------------------------------------------------------------------

TEST_F(StartScreenFixture, TheCarouselHoldsOneModelPerCharacterInARow) {
    Build(0);
    ShowMenu();
    const auto& characters = profile->CharacterData();
    // Child order is character order, which lets one index serve both lists in the loop below.
    ASSERT_EQ(carousel->transform().childCount(), static_cast<int>(characters.size()));
    for (int i = 0; i < carousel->transform().childCount(); ++i) {
        SCOPED_TRACE(characters[static_cast<size_t>(i)]->Identifier());
        engine::Transform& model = *carousel->transform().GetChild(i);
        // Positions are in the carousel's local space, so its scale of 5 does not enter here;
        // model 0 sits at 0.
        EXPECT_FLOAT_EQ(model.localPosition().x, CharacterSelect::kSpacing * static_cast<float>(i));
        // Shown at the size the model is authored at, whatever the carousel's scale.
        EXPECT_NEAR(model.lossyScale().y, 1.0f, 1e-4f);
        engine::Transform* spine = model.Find("Spine01");
        ASSERT_NE(spine, nullptr);
        EXPECT_EQ(spine->childCount(), 1) << "the shadow hangs under the spine";

        engine::Animator* animator = ModelAnimator(*carousel, i);
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->GetBool("Unlocked"), characters[static_cast<size_t>(i)]->IsUnlocked());
        // An empty store leaves the first character selected.
        EXPECT_EQ(animator->GetBool("Selected"), i == 0);
        // Only the range is checked, not a value for each model.
        EXPECT_GE(animator->GetFloat("IdleOffset"), 0.0f);
        EXPECT_LE(animator->GetFloat("IdleOffset"), 0.99f);
    }
    EXPECT_NEAR(carousel->transform().position().z, 5.0f, 1e-4f);
}

TEST_F(StartScreenFixture, SelectingIndexThreeSlidesTheCarouselPastAndBackTo10_25) {
    Build(0);
    ShowMenu();
    profile->SetSelectedCharacterIdx(3);
    float furthest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frame();
        // The peak has to be recorded frame by frame, since the overshoot is gone once the slide
        // has settled.
        furthest = std::max(furthest, carousel->transform().position().z);
    }
    // The row starts at z = 5 and index 3 rests at 10.25, so each place is worth 5.25 / 3 = 1.75
    // world units.
    EXPECT_NEAR(carousel->transform().position().z, 10.25f, 1e-4f);
    EXPECT_GT(furthest, 10.3f) << "the slide overshoots before it settles";
    EXPECT_TRUE(ModelAnimator(*carousel, 3)->GetBool("Selected"));
    EXPECT_FALSE(ModelAnimator(*carousel, 0)->GetBool("Selected"));
    EXPECT_EQ(carousel->SelectedCharacter(), &carousel->transform().GetChild(3)->gameObject());
}

TEST_F(StartScreenFixture, AtTheRunStartTheSelectedModelGoesToTheRunner) {
    auto* runnerObject = engine::GameObject::Create("Runner");
    auto* modelRoot = engine::GameObject::Create("ModelRoot", &runnerObject->transform());
    auto* runner = runnerObject->AddComponent<InGameCharacter>();
    // Set by hand, since no scene file fills in this reference here; it is where the model is
    // expected to hang after the hand-over.
    runner->_modelRoot = engine::Ref<engine::Transform>(&modelRoot->transform());
    Build(0);
    profile->SetSelectedCharacterIdx(2);
    ShowMenu();
    // Taken before the event, because the model leaves the carousel when the run starts.
    engine::GameObject* selected = carousel->SelectedCharacter();
    ASSERT_NE(selected, nullptr);

    // No frame follows, so the whole hand-over has to happen inside this call.
    EventManager::TriggerEvent(Events::GameStart);
    EXPECT_EQ(selected->transform().parent(), &modelRoot->transform());
    // At index 2 the model stood two spacings along the row, and that offset must not follow it to
    // the runner.
    EXPECT_FLOAT_EQ(selected->transform().localPosition().x, 0.0f) << "off the carousel's row";
    EXPECT_NEAR(selected->transform().lossyScale().y, 1.0f, 1e-4f);
    EXPECT_FALSE(carousel->gameObject().activeSelf());
    // The runner has to take over the animator of the very model it was given.
    EXPECT_EQ(runner->animator(), selected->GetComponentInChildren<engine::Animator>(true));
    EXPECT_EQ(carousel->transform().childCount(), static_cast<int>(profile->CharacterData().size()) - 1);
}

// Between runs the scene is swapped: the models still in the carousel go to the segment pool and
// the next scene's carousel takes them back, looking as freshly built ones do.
TEST_F(StartScreenFixture, TheNextScenesCarouselTakesBackTheModelsKeptAcrossTheSwap) {
    // Acquired before the carousel exists, and the same pool is then asked for its free counts
    // throughout the swaps.
    SegmentPool& pool = SegmentPool::Acquire();
    auto* runnerObject = engine::GameObject::Create("Runner");
    auto* modelRoot = engine::GameObject::Create("ModelRoot", &runnerObject->transform());
    runnerObject->AddComponent<InGameCharacter>()->_modelRoot = engine::Ref<engine::Transform>(&modelRoot->transform());
    Build(0);
    profile->SetSelectedCharacterIdx(2);
    ShowMenu();
    const auto& characters = profile->CharacterData();
    const int count = static_cast<int>(characters.size());
    std::vector<engine::GameObject*> first;
    // The addresses are kept to prove later that the same objects come back, not equal copies.
    for (int i = 0; i < count; ++i) first.push_back(&carousel->transform().GetChild(i)->gameObject());
    EventManager::TriggerEvent(Events::GameStart);
    ASSERT_EQ(first[2]->transform().parent(), &modelRoot->transform());

    // The first swap runs with the selected model away at the runner. Later swaps start from a
    // carousel that is complete again, so they show that repeated trips through the pool leave
    // nothing behind.
    for (int swap = 0; swap < 3; ++swap) {
        SCOPED_TRACE(swap);
        // The first call returns the signal and the second raises it. The carousel is expected to
        // be empty right after, without a frame.
        Vellicor::TransitonScreen::WillSwapGameScene()();
        EXPECT_EQ(carousel->transform().childCount(), 0);
        for (int i = 0; i < count; ++i) {
            // On swap 0, index 2 has no free copy, since its model hangs under the runner. On
            // swaps 1 and 2 each character has exactly one.
            const bool kept = swap > 0 || i != 2;  // the runner's model goes with the first scene
            EXPECT_EQ(pool.FreeCount(*characters[static_cast<size_t>(i)]->CharacterTemplate()), kept ? 1 : 0) << i;
        }
        // The old scene goes; a raise after it must reach nothing of it.
        engine::Object::Destroy(&carousel->gameObject());
        // Destroy takes effect in the course of a frame, so one is stepped before the signal is
        // raised again.
        Frame();
        Vellicor::TransitonScreen::WillSwapGameScene()();

        auto* next = engine::GameObject::Create("CharacterSelect");
        // Same placement as in Build, so the scale and spacing checks below hold for the new
        // carousel too.
        next->transform().SetPosition({0.0f, 0.0f, 5.0f});
        next->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        next->transform().SetLocalScale({5.0f, 5.0f, 5.0f});
        // Repoints the fixture's member, because the old carousel has been destroyed.
        carousel = next->AddComponent<CharacterSelect>();
        Frame();
        ASSERT_EQ(carousel->transform().childCount(), count);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            engine::Transform& model = *carousel->transform().GetChild(i);
            // Identity is compared only after the first swap and not for index 2, whose first
            // model stayed with the runner and had to be replaced by another.
            if (swap == 0 && i != 2) {
                EXPECT_EQ(&model.gameObject(), first[static_cast<size_t>(i)]) << "taken back";
            }
            // Zero free copies means that the carousel took each pooled model out and none was
            // left unused.
            EXPECT_EQ(pool.FreeCount(*characters[static_cast<size_t>(i)]->CharacterTemplate()), 0);
            EXPECT_FLOAT_EQ(model.localPosition().x, CharacterSelect::kSpacing * static_cast<float>(i));
            EXPECT_NEAR(model.lossyScale().y, 1.0f, 1e-4f);
            engine::Transform* spine = model.Find("Spine01");
            ASSERT_NE(spine, nullptr);
            EXPECT_EQ(spine->childCount(), 1) << "one shadow, not one per load";
            // The shadow must also be visible after its time in the pool, not merely attached.
            EXPECT_TRUE(spine->GetChild(0)->gameObject().activeInHierarchy());
            engine::Animator* animator = ModelAnimator(*carousel, i);
            ASSERT_NE(animator, nullptr);
            EXPECT_EQ(animator->GetBool("Unlocked"), characters[static_cast<size_t>(i)]->IsUnlocked());
            // The profile was not rebuilt, so index 2 is still selected, and the flag must be set
            // anew on models that come back from the pool.
            EXPECT_EQ(animator->GetBool("Selected"), i == 2);
        }
    }
}

// --- rank-gated objects -----------------------------------------------------------------------

struct RankCase {
    // The rank to reach before the gated object is created, and whether the object should stay
    // active.
    int32_t rank;
    bool shown;
};

class LockUntilLevelRanks : public StartScreenFixture, public ::testing::WithParamInterface<RankCase> {};

TEST_P(LockUntilLevelRanks, ShowsFromRankFortyOnly) {
    Build(0);
    // Climbs one rank at a time and stops as soon as the manager reports the wanted one, instead
    // of assuming that a single call gets there. The bound of 45 matches the ladder's length, and
    // the assertion after the loop catches a rank that was not reached.
    for (int r = 1; challenges->ChallengeRank() != GetParam().rank && r <= 45; ++r) challenges->SetChallengeRank(r);
    ASSERT_EQ(challenges->ChallengeRank(), GetParam().rank);
    auto* gated = engine::GameObject::Create("Gated");
    gated->AddComponent<LockUntilLevel>();
    // The gate decides in this frame, so the rank has to be in place before the object is created.
    Frame();
    EXPECT_EQ(gated->activeSelf(), GetParam().shown);

    // Decided once, at the first frame.
    challenges->SetChallengeRank(44);
    // Rank 44 lies above the boundary: in the 39 case a gate that checked again would now open,
    // yet the object has to stay hidden.
    Frame();
    EXPECT_EQ(gated->activeSelf(), GetParam().shown);
}

// 39 is the last rank that hides the object and 40 the first that shows it, so a boundary off by
// one fails one of the two cases.
INSTANTIATE_TEST_SUITE_P(Boundary, LockUntilLevelRanks, ::testing::Values(RankCase{39, false}, RankCase{40, true}));

}  // namespace
}  // namespace starttest
