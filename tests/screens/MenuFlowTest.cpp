// The game's flows as a player goes through them, headless, with taps only: the menu, buying a
// character, a run to its death, the end screen and straight into the next run; the settings and
// the world purchase across a restart of the app.

#include "MenuFlowFixture.h"

#include "framework/DialogScreen.h"
#include "framework/ParentGateScreen.h"
#include "framework/ScreenManager.h"
#include "framework/SoundManager.h"
#include "framework/VellicButton.h"
#include "platform/core/Format.h"
#include "platform/input/Key.h"
#include "platform/object/Transform.h"
#include "platform/ui/TextLabel.h"
#include "profile/Character.h"
#include "screens/EndScreen.h"
#include "screens/ScreenState.h"
#include "screens/StartScreen.h"

#include <string>

namespace {

using MenuFlowTest = MenuFlowFixture;

// Works out at 7200 frames, at the same 60 a second as kSecond. It is only an upper limit:
// StepUntil returns on the first frame its condition holds, so the full count is stepped only when
// the wait fails.
constexpr int kTwoMinutes = 2 * 60 * 60;  // frames

// A missing manager, an unknown screen and an inactive one all give false. A negative check
// therefore says most where the same screen was seen showing earlier in the test. It looks at the
// current frame only; to wait for a screen, wrap it in StepUntil.
bool ScreenShowing(std::string_view screenClass) {
    const Vellicor::ScreenManager* screens = Vellicor::ScreenManager::Instance();
    const Vellicor::Screen* screen = screens != nullptr ? screens->GetScreen(screenClass) : nullptr;
    return screen != nullptr && screen->isActiveAndEnabled();
}

// The path is looked up from the root's own transform. A missing node or label yields a
// placeholder instead of a failure, so a polled comparison simply stays false and the message
// printed afterwards names the path that was not found.
std::string LabelText(const engine::Component& root, std::string_view path) {
    const engine::Transform* node = root.transform().Find(path);
    const engine::TextLabel* label = node != nullptr ? node->gameObject().GetComponent<engine::TextLabel>() : nullptr;
    return label != nullptr ? std::string(label->text()) : "<no label at " + std::string(path) + ">";
}

TEST_F(MenuFlowTest, FromTheMenuThroughABoughtCharactersRunAndStraightIntoTheNext) {
    constexpr int kPrice = 2500;
    // Launch runs this seed and flushes the store before it loads the scene, so the values are
    // already saved when the game's objects start.
    Launch([](engine::KeyValueStore& store) {
        TutorialDone(store);
        store.SetInt(SaveKeys::PREFS_COIN, kPrice);
    });
    // The second character on offer costs exactly what the player has.
    ASSERT_TRUE(Tap("OnScrollCharactersRight"));
    // These two are assertions because the rest rests on them: with 2500 coins and a price of 2500
    // the purchase must leave exactly 0, and the wallet check at the end counts on that empty
    // purse.
    ASSERT_EQ(Profile()->SelectedCharacterIdx(), 1);
    ASSERT_EQ(Profile()->SelectedCharacter().Cost(), kPrice);
    // CanTap does not wait as Tap does. It is enough here because Tap has already stepped three
    // frames after the scroll.
    EXPECT_FALSE(CanTap("OnPlayPressed")) << "a locked character cannot be played";
    ASSERT_TRUE(Tap("OnBuyPressed"));
    EXPECT_EQ(Profile()->Coin(), 0);
    EXPECT_TRUE(Profile()->SelectedCharacter().IsUnlocked());
    EXPECT_TRUE(ScreenShowing("CharacterUnlockScreen"));
    ASSERT_TRUE(Tap("OnOKPressed"));

    ASSERT_TRUE(Tap("OnPlayPressed"));
    ASSERT_EQ(Status(), GameStatus::running);
    EXPECT_TRUE(ScreenShowing("HUDScreen"));
    // Nobody swipes: the runner meets the first obstacle in its lane.
    ASSERT_TRUE(StepUntil([] { return Status() == GameStatus::endgame; }, kTwoMinutes)) << "the runner never crashed";
    // Copied on the frame the run ends, before the end screen's count-ups are followed, because
    // the checks below add the distance to the score themselves. The copies are also needed after
    // Next, when another GameManager has taken this one's place.
    const int runScore = Game()->Score();
    const int runDistance = Game()->Distance();
    const int runCoins = Game()->CoinCollectedThisRun();
    // With a distance of 0 the sum would equal the bare score, and the check that the distance is
    // added would prove nothing.
    ASSERT_GT(runDistance, 0);

    const auto* end = Vellicor::ScreenManager::Instance()->GetScreen<EndScreen>();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->isActiveAndEnabled());
    // The count-ups end on the run's figures, the distance added to the score.
    const auto countedUp = [&] {
        // All three labels must match in the same frame, as whole strings. For example, a score of
        // 300 and a distance of 120 must read 420, 120 and the run's coins.
        return LabelText(*end, "ScreenRoot/ScorePane/Score") == engine::Format("{0:n0}", runScore + runDistance) &&
               LabelText(*end, "ScreenRoot/StatsPane/Distance/Value") == engine::Format("{0:n0}", runDistance) &&
               LabelText(*end, "ScreenRoot/StatsPane/Coins/Value") == engine::Format("{0:n0}", runCoins);
    };
    ASSERT_TRUE(StepUntil(countedUp, 20 * kSecond))
        << LabelText(*end, "ScreenRoot/ScorePane/Score") << " " << LabelText(*end, "ScreenRoot/StatsPane/Distance/Value")
        << " " << LabelText(*end, "ScreenRoot/StatsPane/Coins/Value");
    // This holds because the test seeds no top score and its folder was emptied in SetUp.
    EXPECT_EQ(Profile()->TopScore(), runScore + runDistance) << "a first score is a new best";

    ASSERT_TRUE(Tap("OnNextPressed"));
    // A new best shows its screen first; its OK goes on to the next run.
    ASSERT_TRUE(Tap("OnOKPressed"));
    // The old pointer is kept only to be compared, never followed, since its object may be gone by
    // then. The null test matters too: null also differs from the old pointer, so without it the
    // wait could end between the two scenes.
    const GameManager* before = Game();
    ASSERT_TRUE(StepUntil([&] { return Game() != nullptr && Game() != before; }, 10 * kSecond)) << "no fresh game scene";
    ASSERT_TRUE(StepUntil([] { return Status() == GameStatus::running; }, 5 * kSecond));
    EXPECT_FALSE(ScreenShowing("StartScreen")) << "next goes straight into a run";
    // The purchase left the wallet at 0, so the run's coins are the whole balance and not merely a
    // part of it.
    EXPECT_EQ(Profile()->Coin(), runCoins) << "the run's coins reached the wallet";
    EXPECT_EQ(Profile()->SelectedCharacterIdx(), 1) << "the bought character runs again";
}

TEST_F(MenuFlowTest, SettingsAndAWorldLeftUnboughtSurviveARestartOfTheApp) {
    Launch(TutorialDone);
    ASSERT_TRUE(Tap("OnSettingsPressed"));
    ASSERT_TRUE(Tap("OnSoundToggled"));
    ASSERT_TRUE(Tap("OnMusicToggled"));
    ASSERT_TRUE(Tap("OnClosePressed"));
    EXPECT_TRUE(Vellicor::SoundManager::Instance()->soundMuted());
    EXPECT_TRUE(Vellicor::SoundManager::Instance()->musicMuted());

    // The second world is not owned: its purchase screen comes up over it, and closing it goes back.
    ASSERT_TRUE(Tap("OnChangeWorldPressed"));
    EXPECT_TRUE(ScreenShowing("PurchaseScreen"));
    // The world is already switched while its purchase screen is up, so closing that screen has to
    // put the former one back, which the next World() check confirms.
    EXPECT_EQ(Challenges()->World(), ChallengeWorld::BurrowbyPark);
    EXPECT_FALSE(CanTap("OnBuyPressed")) << "no coins to buy it";
    ASSERT_TRUE(Tap("OnClosePressed"));
    EXPECT_EQ(Challenges()->World(), ChallengeWorld::Glimmerton);
    EXPECT_FALSE(ScreenShowing("PurchaseScreen"));
    EXPECT_TRUE(CanTap("OnPlayPressed")) << "back on the menu";

    // Quit drops the platform and the open store but leaves the folder. Launching without a seed
    // then shows what the game itself saved.
    Quit();
    Launch();
    ASSERT_TRUE(StepUntil([] { return ScreenShowing("StartScreen"); }, 5 * kSecond));
    EXPECT_TRUE(Vellicor::SoundManager::Instance()->soundMuted());
    EXPECT_TRUE(Vellicor::SoundManager::Instance()->musicMuted());
    EXPECT_EQ(Challenges()->World(), ChallengeWorld::Glimmerton);
    ASSERT_TRUE(Tap("OnSettingsPressed"));
    // Only the sound is switched back, taking the pair from muted and muted to unmuted and muted.
    // The last two checks thus show that each setting is saved on its own.
    ASSERT_TRUE(Tap("OnSoundToggled"));
    ASSERT_TRUE(Tap("OnClosePressed"));
    Quit();
    Launch();
    Frames(kSecond);
    EXPECT_FALSE(Vellicor::SoundManager::Instance()->soundMuted()) << "sound back on after the second restart";
    EXPECT_TRUE(Vellicor::SoundManager::Instance()->musicMuted());
}

TEST_F(MenuFlowTest, APausedRunRestartsThroughTheEndScreenAndHomeReturnsToTheMenu) {
    Launch([](engine::KeyValueStore& store) {
        TutorialDone(store);
        store.SetInt(SaveKeys::PREFS_TOP_SCORE, 1000000);  // no new-best screen on the way out
    });
    ASSERT_TRUE(Tap("OnPlayPressed"));
    Frames(kSecond);
    ASSERT_TRUE(Tap("OnPausePressed"));
    EXPECT_EQ(Status(), GameStatus::paused);
    ASSERT_TRUE(Tap("OnRestartPressed"));
    // Restart on a paused run ends that run first. Status must read endgame within the three
    // frames Tap steps, not running.
    EXPECT_EQ(Status(), GameStatus::endgame);
    // Waits up to twice Tap's default, to leave the end screen time to offer its Home button.
    ASSERT_TRUE(Tap("OnHomePressed", 20 * kSecond));
    ASSERT_TRUE(StepUntil([] { return ScreenShowing("StartScreen"); }, 10 * kSecond)) << "home leads to the menu";
    EXPECT_EQ(Status(), GameStatus::pregame);
}

// Escape is the phone's back button: it pauses a run, resumes a paused one, skips the end screen's
// wait and then leaves for the menu, closes the purchase screen and the gate (without its action),
// and does nothing on the start screen.
TEST_F(MenuFlowTest, TheBackKeyActsAsAPhonesBackButtonOnEveryScreen) {
    Launch([](engine::KeyValueStore& store) {
        TutorialDone(store);
        store.SetInt(SaveKeys::PREFS_TOP_SCORE, 1000000);  // no new-best screen on the way out
    });
    // Steps three frames after the key, as Tap does after a touch, so the checks that follow see
    // its effect.
    const auto back = [this] {
        touch()->QueueKeyPress(engine::Key::Escape);
        Frames(3);
    };
    ASSERT_TRUE(StepUntil([] { return ScreenShowing("StartScreen"); }, 2 * kSecond));
    back();
    EXPECT_TRUE(ScreenShowing("StartScreen")) << "the start screen has no back";
    EXPECT_EQ(Status(), GameStatus::pregame);

    ASSERT_TRUE(Tap("OnChangeWorldPressed"));
    ASSERT_TRUE(ScreenShowing("PurchaseScreen"));
    back();
    EXPECT_FALSE(ScreenShowing("PurchaseScreen"));
    EXPECT_EQ(Challenges()->World(), ChallengeWorld::Glimmerton) << "closed as its close button does";

    auto* gate = Vellicor::ScreenManager::Instance()->GetScreen<Vellicor::ParentGateScreen>();
    ASSERT_NE(gate, nullptr);
    // Counts how often the gate runs its action. Back must close the gate and leave this at 0.
    int passed = 0;
    gate->ShowForAction([&passed] { ++passed; }, "You are about to leave the app");
    Frames(2);
    ASSERT_TRUE(ScreenShowing("ParentGateScreen"));
    back();
    EXPECT_FALSE(ScreenShowing("ParentGateScreen"));
    EXPECT_EQ(passed, 0);
    ASSERT_TRUE(StepUntil([] { return ScreenShowing("StartScreen"); }, kSecond));

    auto* dialog = Vellicor::ScreenManager::Instance()->GetScreen<Vellicor::DialogScreen>();
    ASSERT_NE(dialog, nullptr);
    dialog->ShowText("This device can't open web links, so the page can't be shown.");
    Frames(2);
    ASSERT_TRUE(ScreenShowing("DialogScreen"));
    back();
    EXPECT_FALSE(ScreenShowing("DialogScreen"));
    ASSERT_TRUE(StepUntil([] { return ScreenShowing("StartScreen"); }, kSecond));

    ASSERT_TRUE(Tap("OnPlayPressed"));
    Frames(kSecond);
    ASSERT_EQ(Status(), GameStatus::running);
    back();
    EXPECT_EQ(Status(), GameStatus::paused);
    EXPECT_TRUE(ScreenShowing("PauseScreen"));
    back();
    // The same key now does the opposite, so the pair of presses covers both directions of the
    // pause.
    EXPECT_EQ(Status(), GameStatus::running);
    EXPECT_FALSE(ScreenShowing("PauseScreen"));

    // Ends the run directly instead of waiting for a crash, so the back key arrives early, while
    // the death animation can still be skipped.
    Game()->EndGame();
    Frames(2);
    const auto* end = Vellicor::ScreenManager::Instance()->GetScreen<EndScreen>();
    ASSERT_NE(end, nullptr);
    back();
    EXPECT_EQ(end->state(), ScreenState::Challenges) << "the first back skips the death animation";
    // No key is pressed here: the screen must move from Challenges to Score by itself. The second
    // back is sent only after that, because what it does depends on the state.
    ASSERT_TRUE(StepUntil([end] { return end->state() == ScreenState::Score; }, 10 * kSecond));
    Frames(kSecond);
    back();
    EXPECT_EQ(end->state(), ScreenState::Exit) << "then back leaves for the menu";
    ASSERT_TRUE(StepUntil([] { return ScreenShowing("StartScreen"); }, 10 * kSecond));
    EXPECT_EQ(Status(), GameStatus::pregame);
}

// Every button of every screen the game loads clicks: the sound sits on the button itself.
TEST_F(MenuFlowTest, EveryButtonOnEveryScreenClicks) {
    Launch();
    Frames(2);
    const Vellicor::ScreenManager* screens = Vellicor::ScreenManager::Instance();
    ASSERT_NE(screens, nullptr);
    int buttons = 0;
    for (const auto& ref : screens->loadedScreens()) {
        ASSERT_NE(ref.Get(), nullptr);
        std::vector<engine::Button*> found;
        ref->GetComponentsInChildren(found, true);
        for (const engine::Button* button : found) {
            ++buttons;
            // An expectation rather than an assertion, so one run lists each silent button instead
            // of stopping at the first. The null test must come before the sound is read.
            const auto* click = button->gameObject().GetComponent<Vellicor::VellicButton>();
            EXPECT_TRUE(click != nullptr && click->_clickSound != nullptr)
                << ref->name() << ": button '" << button->name() << "' makes no click sound";
        }
    }
    // With no screens loaded the loops would check nothing and the test would pass; this count
    // prevents that.
    EXPECT_GT(buttons, 30) << "the screens were not loaded";
}

}  // namespace
