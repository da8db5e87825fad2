/*
 * Plays runs through the fixture's screens and checks what the player would see, what reaches the
 * profile and the store, and how often the game restarts. A typical case sets the tutorial flag,
 * wallet or best score first, ends a run with EndRun, steps frames until the end screen reaches a
 * known state, then taps a button. Time moves only when frames are stepped, and Tap and HideScreen
 * each step one themselves, so the timing checks count those frames. StepUntil gives 0 if its
 * condition already holds and -1 on timeout, so a check for more than 0 rejects both.
 */
#include "RunScreensFixture.h"

#include "challenges/ChallengeEntry.h"
#include "challenges/ChallengeRankUnlockScreen.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "runner/Blocker.h"
#include "runner/TutorialTrigger.h"
#include "util/DebugBuildOnly.h"

using namespace runscreentest;

namespace {

// Carries the cases without a parameter. The parameterised suites below derive from the fixture
// separately, because TEST_P also needs WithParamInterface.
class RunScreensTest : public RunScreensFixture {};

// --- HUD and pause --------------------------------------------------------------------------

TEST_F(RunScreensTest, SettingsFromThePauseScreenCoverIt) {
    // The run has to be going and a frame stepped before the tap, since Tap asserts that its
    // target is active in the hierarchy.
    game->StartGame();
    Frame();
    Tap(*hud, "TopBar/PauseButton");
    Tap(*pause, "Panel/Settings");
    EXPECT_TRUE(Shown("SettingsScreen"));
    EXPECT_FALSE(Shown("PauseScreen"));
    EXPECT_EQ(game->currentGameStatus, GameStatus::paused);
    // The frame that HideScreen steps after hiding is what brings the covered pause screen back
    // before the next check.
    HideScreen("SettingsScreen");
    EXPECT_TRUE(Shown("PauseScreen"));
}

// The parameter is whether the tutorial is already complete, which decides if the pause screen
// offers a restart.
class PauseTest : public RunScreensFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(PauseTest, ThePauseButtonPausesAndTheRestartButtonWaitsForTheTutorial) {
    const bool tutorialComplete = GetParam();
    // Set before StartGame, so that the run begins under this flag.
    profile->IsTutorialComplete = tutorialComplete;
    game->StartGame();
    Frame();
    ASSERT_TRUE(Shown("HUDScreen"));
    Tap(*hud, "TopBar/PauseButton");
    EXPECT_EQ(game->currentGameStatus, GameStatus::paused);
    // Game time stands still from here until the resume, yet the tap on Resume below must still be
    // handled: the pause screen's input cannot depend on scaled time.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(Shown("PauseScreen"));
    EXPECT_FALSE(Shown("HUDScreen")) << "covered";
    EXPECT_EQ(Child(*pause, "Panel/Restart").activeSelf(), tutorialComplete);

    Tap(*pause, "Panel/Resume");
    EXPECT_EQ(game->currentGameStatus, GameStatus::running);
    EXPECT_FALSE(Shown("PauseScreen"));
    Frame();
    EXPECT_TRUE(Shown("HUDScreen")) << "restored under the pause screen";
    // Two frames have passed since the tap was made, one inside Tap and one above, about 0.033 s.
    // A resume that jumped straight to full speed would already read 1 here.
    EXPECT_LT(engine::Time::timeScale(), 0.5f) << "the resume eases time back in";
    // The extra 0.1 s is six frames of slack past the ramp, after which the scale must be exactly
    // 1 and not merely close to it.
    Seconds(GameManager::kResumeSeconds + 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(TutorialRunAndLater, PauseTest, ::testing::Bool());

// One way for a run to end, with the delay the end screen must then keep.
struct EndOfRun {
    const char* name;
    bool fromPause;
    // Seconds from the end screen being shown until its state leaves Init.
    float wait;
};
// gtest finds this overload by argument type and prints the case's name in a failure instead of
// the struct's raw bytes.
void PrintTo(const EndOfRun& c, std::ostream* os) { *os << c.name; }

class EndOfRunTest : public RunScreensFixture, public ::testing::WithParamInterface<EndOfRun> {};

TEST_P(EndOfRunTest, RestartFromPauseResumesAtOnceAndTheEndScreenWaitsOneSecondNotThree) {
    const EndOfRun& c = GetParam();
    game->StartGame();
    Frame();
    if (c.fromPause) {
        Tap(*hud, "TopBar/PauseButton");
        Tap(*pause, "Panel/Restart");
        // Tap has stepped just one frame, so a scale of 1 here means the restart skipped the
        // gradual return that Resume uses.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "no resume ramp";
        EXPECT_FALSE(runner->gameObject().activeSelf()) << "the runner is removed at once";
    } else {
        // A crash leaves the runner on the track, whereas the restart branch expects it to be
        // inactive. This difference selects the wait measured below.
        runner->Die(false);
        Frame();
    }
    EXPECT_EQ(game->currentGameStatus, GameStatus::endgame);
    ASSERT_TRUE(Shown("EndScreen"));
    EXPECT_FALSE(Shown("PauseScreen"));
    // Counting starts with the end screen already up, so the frame that showed it is not included.
    // The tolerance of 2.5 frames, about 0.042 s, absorbs that and the rounding to whole frames.
    const float revealed = StepUntil([&] { return end->state() != ScreenState::Init; });
    EXPECT_NEAR(revealed, c.wait, 2.5f * kFrame);
    EXPECT_FALSE(Child(*end, "SkipButton").activeSelf()) << "hidden when the reveal starts";
    EXPECT_TRUE(Child(*end, "ScreenRoot").activeSelf());
}

// The name function turns each case's name into a test name suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(CrashOrRestart, EndOfRunTest,
                         ::testing::Values(EndOfRun{"Crash", false, EndScreen::kDeathAnimationWait},
                                           EndOfRun{"RestartFromPause", true, EndScreen::kRemovedRunnerWait}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunScreensTest, ShowTutorialShowsTheOnePromptOfItsValueAndHideTutorialHidesIt) {
    game->StartGame();
    Frame();
    engine::GameObject& prompt = Child(*hud, "TutorialPrompt");
    EXPECT_FALSE(prompt.activeSelf()) << "hidden until the first tutorial volume";
    // The position in this list is the value passed to ShowTutorial. Each pair holds the child
    // object's name and the text its label must show, so the order must not change.
    const std::vector<std::pair<const char*, const char*>> prompts = {{"SwipeDown", "Swipe down to slide"},
                                                                      {"SwipeUp", "Swipe up to jump"},
                                                                      {"SwipeLeft", "Swipe left"},
                                                                      {"SwipeRight", "Swipe right"},
                                                                      {"Go", "Go!"}};
    // Right after one another, and again after a hide (the prompt's animator starts afresh then).
    for (const int order : {0, 1}) {
        // The first pass switches directly from one prompt to the next; the second hides the whole
        // prompt before each one.
        for (int idx = 0; idx < static_cast<int>(prompts.size()); ++idx) {
            SCOPED_TRACE(prompts[static_cast<size_t>(idx)].first);
            if (order == 1) hud->HideTutorial();
            hud->ShowTutorial(idx);
            Frame();
            ASSERT_TRUE(prompt.activeSelf());
            // All five children are checked after each call, so a prompt left on by the previous
            // call is caught as well as a missing one.
            for (int other = 0; other < static_cast<int>(prompts.size()); ++other) {
                const auto& [child, text] = prompts[static_cast<size_t>(other)];
                EXPECT_EQ(Child(*hud, std::string("TutorialPrompt/") + child).activeSelf(), other == idx) << child;
                if (other == idx) {
                    EXPECT_EQ(Text(*hud, std::string("TutorialPrompt/") + child), text);
                }
            }
        }
    }
    // The Go prompt plays once and takes the prompt away; a tap on a prompt hides it as well.
    Seconds(1.5f);
    EXPECT_FALSE(prompt.activeSelf());
    // Index 2 is SwipeLeft. The Go prompt goes away by itself, so a swipe prompt is used to show
    // that the tap does the hiding.
    hud->ShowTutorial(2);
    Frame();
    Tap(prompt);
    EXPECT_FALSE(prompt.activeSelf());
}

TEST_F(RunScreensTest, ATutorialVolumeShowsItsPromptOnTheHUDAndGoEndsTheTutorial) {
    profile->IsTutorialComplete = false;
    game->StartGame();
    Frame();
    engine::GameObject* volumeObject = engine::GameObject::Create("Volume");
    // The volume needs no collider or position here, because Enter is called directly instead of
    // waiting for a runner to reach it.
    auto* volume = volumeObject->AddComponent<TutorialTrigger>();
    volume->_tutorialType = TutorialType::Right;
    volume->Enter();
    Frame();
    EXPECT_TRUE(Child(*hud, "TutorialPrompt/SwipeRight").activeInHierarchy());
    // A swipe volume only shows its prompt; the flag must stay false until the same volume is
    // entered as Go.
    EXPECT_FALSE(profile->IsTutorialComplete);
    volume->_tutorialType = TutorialType::Go;
    volume->Enter();
    Frame();
    EXPECT_TRUE(Child(*hud, "TutorialPrompt/Go").activeInHierarchy());
    EXPECT_TRUE(profile->IsTutorialComplete);
}

TEST_F(RunScreensTest, ABannerShowsTheChallengeAboutToCompleteAndASecondOneReusesItsEntry) {
    game->StartGame();
    Frame();
    engine::GameObject& banner = Child(*hud, "ChallengeStinger");
    EXPECT_FALSE(banner.activeSelf()) << "hidden when the HUD first shows";
    engine::GameObject& line = Child(*hud, "ChallengeStinger/ChallengeList/Challenge");
    // The entry's pointer is kept through both banners, so the later checks read the very
    // component that showed the first record.
    auto* entry = line.GetComponent<ChallengeEntry>();
    ASSERT_NE(entry, nullptr);

    // The jump target of the first group is 3, so this single step takes the counter from 0 to
    // complete. The banner is checked without stepping a frame, so it has to be raised inside this
    // call.
    challenges->IncrementChallengeAttribute(ChallengeAttribute::Jump, 3);  // the manager raises the banner
    EXPECT_TRUE(banner.activeSelf());
    ASSERT_TRUE(entry->HasRecord());
    EXPECT_EQ(entry->record()->Attribute(), ChallengeAttribute::Jump);
    // Moves partway into the first banner's sequence, so the second banner arrives while the first
    // is still playing.
    Seconds(0.2f);

    // Built by hand and given straight to the HUD, past the manager. Its attribute is Distance
    // where the first was Jump, which is how the entry reveals the record it holds.
    const ChallengeRecord second(std::make_shared<const Challenge>("Second", ChallengeContext::SingleRun,
                                                                   ChallengeAttribute::Distance, 100),
                                 100);
    hud->OnWillCompleteChallenge(second);
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_EQ(entry->record()->Attribute(), ChallengeAttribute::Distance) << "the same line shows the new record";
    EXPECT_EQ(Child(*hud, "ChallengeStinger/ChallengeList").transform().childCount(), 1);

    // The first sequence's end takes the banner away, while the second one still plays.
    const float gone = StepUntil([&] { return !banner.activeSelf(); }, 3.0f);
    EXPECT_GT(gone, 0.0f) << "the banner never went away";
    EXPECT_EQ(&Child(*hud, "ChallengeStinger/ChallengeList/Challenge"), &line);
}

TEST_F(RunScreensTest, TheHUDStopsListeningToTheChallengeManagerWhenItGoes) {
    game->StartGame();
    Frame();
    // Exactly one connection matters: a second one would make the HUD handle the same challenge
    // twice.
    EXPECT_EQ(challenges->OnWillCompleteChallenge.size(), 1u) << "connected when first active";
    // The object goes away with the next stepped frame, so the connection count is read after it.
    engine::Object::Destroy(&hud->gameObject());
    Frame();
    EXPECT_EQ(challenges->OnWillCompleteChallenge.size(), 0u);
    // If the connection had outlived the HUD, this would call into a destroyed object. The
    // challenge must still complete with nobody listening.
    challenges->IncrementChallengeAttribute(ChallengeAttribute::Jump, 3);  // reaches nothing
    EXPECT_TRUE(challenges->CurrentWorld().activeChallenges.at(0)->IsComplete());
}

// --- end screen ------------------------------------------------------------------------------

TEST_F(RunScreensTest, SkipDuringTheWaitStartsTheRevealOnceAndTheWaitNoLongerFires) {
    // The runner stays on the track, so the crash wait applies and the tap half a second later
    // still falls inside it.
    EndRun(1000, 200, 5);
    Frame();
    ASSERT_TRUE(Shown("EndScreen"));
    EXPECT_EQ(Text(*end, "ScreenRoot/ScorePane/Score"), "0");
    Seconds(0.5f);
    Tap(*end, "SkipButton");
    EXPECT_EQ(end->state(), ScreenState::Challenges);
    EXPECT_FALSE(end->showScreenSequence().IsActive());
    engine::GameObject& list = Child(*end, "ScreenRoot/ChallengesPane/List");
    ASSERT_EQ(list.transform().childCount(), 3);
    // Kept as an address because a rebuilt list could look identical. A second reveal would create
    // new lines, and the first child would then be another object.
    const engine::GameObject* firstLine = &list.transform().GetChild(0)->gameObject();
    Seconds(3.0f);
    EXPECT_EQ(&list.transform().GetChild(0)->gameObject(), firstLine) << "the list was not built a second time";
}

TEST_F(RunScreensTest, ATutorialRunRevealsTheListWithoutProgressAndNeverRanksUp) {
    profile->IsTutorialComplete = false;
    // With every target met, the tutorial run is the only thing left that can hold the rank-up
    // back.
    CompleteAllChallenges();
    const int32_t coins = profile->Coin();
    EndRun(300, 100, 0, true);
    Frame();
    ASSERT_TRUE(game->IsTutorialRun());
    Seconds(EndScreen::kRemovedRunnerWait + 0.1f);
    EXPECT_EQ(end->state(), ScreenState::Challenges);
    // The condition is not yet true when stepping starts, as the state was just seen to be
    // Challenges, so a result above 0 shows a real change.
    const float scored = StepUntil([&] { return end->state() == ScreenState::Score; }, 5.0f);
    EXPECT_GT(scored, 0.0f);
    EXPECT_TRUE(Child(*end, "ScreenRoot/Buttons").activeSelf());
    Frame(2);
    EXPECT_TRUE(ScoreRevealed()) << "the reveal sets ShowScore at once";
    // Gives a late rank-up time to appear before its absence is checked through the screen, the
    // rank and the wallet.
    Seconds(2.0f);
    EXPECT_FALSE(Shown("ChallengeRankUnlockScreen"));
    EXPECT_EQ(challenges->ChallengeRank(), 1);
    EXPECT_EQ(profile->Coin(), coins);
    // The counters stay at the previous run's values: no count-up in a tutorial run.
    EXPECT_EQ(Text(*end, "ScreenRoot/ChallengesPane/List/EntryTemplate(Clone)/Line/ProgressContainer/Progress"),
              "0/3");
}

TEST_F(RunScreensTest, AllThreeCompleteShowTheRankUpAndItsClosingPaysOnceThenRevealsTheScore) {
    CompleteAllChallenges();
    // Read before the rank-up, since afterwards the manager would report the reward of the next
    // group.
    const int32_t reward = challenges->ChallengeRankReward();
    ASSERT_GT(reward, 0);
    profile->SetCoin(50);
    // The run brings no coins, so a change to the wallet of 50 can only come from the reward.
    EndRun(400, 100, 0, true);
    const float shown = StepUntil([&] { return Shown("ChallengeRankUnlockScreen"); });
    ASSERT_GT(shown, 0.0f) << "the rank-up screen never came";
    EXPECT_FALSE(Shown("EndScreen")) << "covered";
    EXPECT_EQ(profile->Coin(), 50) << "paid only once the rank-up screen closes";
    EXPECT_EQ(challenges->ChallengeRank(), 1);

    // The list's lines are clones of one template and share this name. The lookup lands on the
    // jump line, whose target of 3 gives the 3/3 and 0/3 below.
    const std::string progressPath = "ScreenRoot/ChallengesPane/List/EntryTemplate(Clone)/Line/ProgressContainer/Progress";
    EXPECT_EQ(Text(*end, progressPath), "3/3");
    HideScreen("ChallengeRankUnlockScreen");
    ASSERT_TRUE(Shown("EndScreen"));
    // Before this frame the path could still find an old line of the same name and read 3/3.
    Frame();  // the old lines go at the end of the frame
    EXPECT_EQ(Text(*end, progressPath), "0/3") << "the next group's challenges are shown";
    EXPECT_EQ(profile->Coin(), 50 + reward);
    EXPECT_EQ(challenges->ChallengeRank(), 2);
    EXPECT_FALSE(challenges->ShouldRankUp()) << "the new group starts empty";
    EXPECT_EQ(store->GetInt(PlayerManager::PREFS_COIN), 50 + reward) << "saved";
    EXPECT_EQ(end->state(), ScreenState::Score);

    // The frame stepped above already counts towards the delay, so it is taken off. This stops 0.1
    // s before the reveal is due, and the next 0.2 s ends 0.1 s after it.
    Seconds(EndScreen::kScoreRevealAfterRankUp - 0.1f - kFrame);
    EXPECT_FALSE(ScoreRevealed());
    Seconds(0.2f);
    EXPECT_TRUE(ScoreRevealed());

    // Coming back once more (settings) pays nothing again.
    Tap(*end, "ScreenRoot/Buttons/Settings");
    HideScreen("SettingsScreen");
    EXPECT_EQ(profile->Coin(), 50 + reward);
    EXPECT_EQ(challenges->ChallengeRank(), 2);
}

TEST_F(RunScreensTest, ReachingRankFortyPaysOnlyAfterTheLevelFortyScreenHasClosedToo) {
    // One below the threshold, so completing this group lifts the rank to exactly 40.
    challenges->SetChallengeRank(39);
    ASSERT_EQ(challenges->ChallengeRank(), 39);
    CompleteAllChallenges();
    const int32_t reward = challenges->ChallengeRankReward();
    EndRun(400, 100, 0, true);
    ASSERT_GT(StepUntil([&] { return Shown("ChallengeRankUnlockScreen"); }), 0.0f);
    // GetScreen by class name returns the base type, so the cast is needed to reach the OK
    // handler. Pressing OK is the player's way out, and at this rank it leads to a further screen.
    auto* rankUp = dynamic_cast<ChallengeRankUnlockScreen*>(screens->GetScreen("ChallengeRankUnlockScreen"));
    ASSERT_NE(rankUp, nullptr);
    rankUp->OnOKPressed();
    Frame();
    EXPECT_TRUE(Shown("UnlockLevel40Screen"));
    EXPECT_FALSE(Shown("EndScreen"));
    // The wallet started empty and the run earned nothing, so 0 means the reward is still held
    // back while the second screen covers the end screen.
    EXPECT_EQ(profile->Coin(), 0);
    HideScreen("UnlockLevel40Screen");
    ASSERT_TRUE(Shown("EndScreen"));
    EXPECT_EQ(profile->Coin(), reward);
    EXPECT_EQ(challenges->ChallengeRank(), 40);
}

TEST_F(RunScreensTest, TheScoreRevealCountsUpAddsTheDistanceAndRecordsANewBest) {
    // The run's 1000 points alone stay below this best; only with the distance of 500 does the
    // total of 1500 beat it.
    profile->UpdateTopScore(1200);
    EndRun(1000, 500, 0, true);
    const float revealed = StepUntil([&] { return ScoreRevealed(); });
    ASSERT_GT(revealed, 0.0f);
    Frame();
    // The old best stays on show until the count-up has added the distance.
    EXPECT_EQ(Text(*end, "ScreenRoot/ScorePane/Best"), "Best 1,200");
    Seconds(2.0f);
    EXPECT_EQ(Text(*end, "ScreenRoot/StatsPane/Distance/Value"), "500");
    EXPECT_EQ(game->Score(), 1500);
    EXPECT_EQ(Text(*end, "ScreenRoot/ScorePane/Score"), "1,500");
    EXPECT_EQ(Text(*end, "ScreenRoot/ScorePane/Score/Score (1)"), "1,500") << "every layer";
    EXPECT_EQ(profile->TopScore(), 1500);
    EXPECT_EQ(Text(*end, "ScreenRoot/ScorePane/Best"), EndScreen::kNewBestText);
    EXPECT_EQ(store->GetInt(PlayerManager::PREFS_TOP_SCORE), 1500);
}

TEST_F(RunScreensTest, NextBeforeTheDistanceCountUpAddsTheDistanceOnceRecordsTheBestAndShowsNewBestFirst) {
    profile->UpdateTopScore(1200);
    EndRun(1000, 500, 20, true);
    // Stops on the very frame the state becomes Score, so the tap comes before the count-up is
    // over; the next assertion guards that premise.
    ASSERT_GT(StepUntil([&] { return end->state() == ScreenState::Score; }), 0.0f);
    ASSERT_TRUE(end->distanceTween().IsActive()) << "the distance count-up has not finished yet";
    Tap(*end, "ScreenRoot/Buttons/Next");
    // Leaving early must settle the total at once: 1000 + 500 = 1500, with no wait for the running
    // tween.
    EXPECT_EQ(game->Score(), 1500);
    EXPECT_EQ(Text(*end, "ScreenRoot/ScorePane/Score"), "1,500");
    EXPECT_TRUE(end->showNewBest());
    EXPECT_EQ(profile->TopScore(), 1500);
    EXPECT_TRUE(profile->IsSkippingStartScreen());

    // The reveal animation still fires its count-up events: nothing is added again.
    ASSERT_GT(StepUntil([&] { return Shown("NewBestScreen"); }), 0.0f);
    // A second addition by the late events would give 2000.
    EXPECT_EQ(game->Score(), 1500);
    EXPECT_EQ(profile->TopScore(), 1500);
    EXPECT_EQ(restarts, 0) << "the new-best screen comes before the restart";
    HideScreen("NewBestScreen");
    Frame(2);
    EXPECT_FALSE(Shown("EndScreen"));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(profile->Coin(), 20);
}

// Two buttons tapped one after the other, and whether the start screen is then skipped. The first
// tap decides: Next skips it, Home does not.
struct LeavingOrder {
    const char* first;
    const char* second;
    bool skipsMenu;
};
void PrintTo(const LeavingOrder& c, std::ostream* os) { *os << c.first << " then " << c.second; }

class LeavingOrderTest : public RunScreensFixture, public ::testing::WithParamInterface<LeavingOrder> {};

TEST_P(LeavingOrderTest, NextAndHomeInQuickSuccessionActOnce) {
    const LeavingOrder& c = GetParam();
    profile->UpdateTopScore(100000);  // no new-best screen on the way out
    EndRun(100, 50, 25, true);
    ASSERT_GT(StepUntil([&] { return end->state() == ScreenState::Score; }), 0.0f);
    Frame();
    Tap(*end, std::string("ScreenRoot/Buttons/") + c.first);
    // Tap asserts that a button is still there, so the second press does reach the interface and
    // has to be ignored by the end screen itself.
    Tap(*end, std::string("ScreenRoot/Buttons/") + c.second);
    Seconds(3.0f);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(profile->Coin(), 25) << "the run's coins reach the wallet once";
    // 100 points plus a distance of 50; adding the distance for both taps would give 200.
    EXPECT_EQ(game->Score(), 150);
    EXPECT_EQ(profile->IsSkippingStartScreen(), c.skipsMenu);
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, LeavingOrderTest,
                         ::testing::Values(LeavingOrder{"Next", "Home", true}, LeavingOrder{"Home", "Next", false}),
                         [](const auto& info) { return std::string(info.param.first) + "First"; });

// The parameter is the number of coins collected in the run.
class CoinCollectTest : public RunScreensFixture, public ::testing::WithParamInterface<int32_t> {};

TEST_P(CoinCollectTest, LeavingCollectsTheCoinsOverTheirTimeOrSkipsThatWithoutCoins) {
    const int32_t coins = GetParam();
    // Expected time from the tap to the restart. Without coins there is nothing to count down, so
    // the restart should follow within about a frame.
    const float restartAfter = coins > 0 ? EndScreen::kCoinCollectSeconds + EndScreen::kAfterCoinCollectWait : kFrame;
    profile->SetCoin(7);
    profile->UpdateTopScore(100000);  // no new best
    EndRun(100, 50, coins, true);
    ASSERT_GT(StepUntil([&] { return end->state() == ScreenState::Score; }), 0.0f);
    // Lets the count-ups finish first, so the coin label starts its way down from the run's full
    // amount.
    Seconds(2.0f);
    Tap(*end, "ScreenRoot/Buttons/Home");
    if (coins > 0) {
        // Halfway through, a wallet going from 7 to 47 must lie strictly between the two.
        Seconds(EndScreen::kCoinCollectSeconds / 2);
        EXPECT_GT(profile->Coin(), 7) << "the wallet counts up";
        EXPECT_LT(profile->Coin(), 7 + coins);
        EXPECT_NE(Text(*end, "ScreenRoot/StatsPane/Coins/Value"), std::to_string(coins)) << "the run's coins count down";
    }
    const float restarted = StepUntil([&] { return restarts > 0; }, 5.0f);
    // StepUntil began only after the tap's own frame and, with coins, after half the collect time.
    // Both are added back to measure from the tap, with three frames of tolerance.
    EXPECT_NEAR(restarted + (coins > 0 ? EndScreen::kCoinCollectSeconds / 2 : 0.0f) + kFrame, restartAfter, 3.0f * kFrame);
    EXPECT_EQ(profile->Coin(), 7 + coins);
    EXPECT_EQ(Text(*end, "ScreenRoot/StatsPane/Coins/Value"), "0");
    EXPECT_FALSE(Shown("EndScreen"));
    EXPECT_FALSE(Shown("NewBestScreen"));
}

INSTANTIATE_TEST_SUITE_P(NoneOrSome, CoinCollectTest, ::testing::Values(0, 40));

TEST_F(RunScreensTest, AScoreEqualToTheBestIsNoNewBest) {
    profile->UpdateTopScore(1500);
    // 1000 + 500 comes to exactly the stored 1500, so the comparison with the best has to be
    // strict.
    EndRun(1000, 500, 0, true);
    ASSERT_GT(StepUntil([&] { return end->state() == ScreenState::Score; }), 0.0f);
    Seconds(2.0f);
    EXPECT_EQ(game->Score(), 1500);
    EXPECT_FALSE(end->showNewBest());
    EXPECT_EQ(Text(*end, "ScreenRoot/ScorePane/Best"), "Best 1,500");
    Tap(*end, "ScreenRoot/Buttons/Home");
    Frame(2);
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(Shown("NewBestScreen"));
    EXPECT_FALSE(profile->IsSkippingStartScreen());
}

TEST_F(RunScreensTest, SettingsClosedReplaysTheScoreRevealAfterItsDelayWithoutCountingAgain) {
    EndRun(1000, 500, 12, true);
    ASSERT_GT(StepUntil([&] { return ScoreRevealed(); }), 0.0f);
    Seconds(2.0f);
    // The finished texts are kept as the reference for the replay below.
    const std::string score = Text(*end, "ScreenRoot/ScorePane/Score");
    const std::string coins = Text(*end, "ScreenRoot/StatsPane/Coins/Value");
    ASSERT_EQ(score, "1,500");
    ASSERT_EQ(coins, "12");
    EXPECT_FALSE(end->scoreTween().IsActive());

    Tap(*end, "ScreenRoot/Buttons/Settings");
    ASSERT_TRUE(Shown("SettingsScreen"));
    EXPECT_FALSE(Shown("EndScreen"));
    HideScreen("SettingsScreen");  // restored at the end of this frame
    ASSERT_TRUE(Shown("EndScreen"));
    Frame();
    EXPECT_FALSE(ScoreRevealed()) << "the reveal starts over";
    // Adds the frame stepped just before, which already belongs to the delay since the end screen
    // came back.
    const float replayed = StepUntil([&] { return ScoreRevealed(); }, 3.0f) + kFrame;
    EXPECT_NEAR(replayed, EndScreen::kScoreRevealOnReturn, 2.5f * kFrame);
    // Checked on each of the 90 frames, 1.5 s, because a repeated count-up would end on the same
    // values and only show in between.
    for (int i = 0; i < 90; ++i) {
        Frame();
        ASSERT_EQ(Text(*end, "ScreenRoot/ScorePane/Score"), score) << "frame " << i;
        ASSERT_EQ(Text(*end, "ScreenRoot/StatsPane/Coins/Value"), coins) << "frame " << i;
    }
    EXPECT_EQ(game->Score(), 1500);
}

// The parameter pairs the rank before the tap with the rank expected after it.
class DebugRankTest : public RunScreensFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(DebugRankTest, TheDebugRankButtonExistsOnlyInDebugBuildsAndJumpsToRankFortyThenBack) {
    const auto [from, to] = GetParam();
    challenges->SetChallengeRank(from);
    profile->UpdateTopScore(100000);
    EndRun(100, 10, 0, true);
    ASSERT_GT(StepUntil([&] { return end->state() == ScreenState::Score; }), 0.0f);
    Frame();
    // Looked up directly, since Child would record a failure for a missing object and here its
    // absence can be the right result.
    engine::Transform* debugButton = end->transform().Find("ScreenRoot/Buttons/DebugLevel40");
    if constexpr (!DebugBuildOnly::kKeepsObject) {
        EXPECT_EQ(debugButton, nullptr) << "a build with NDEBUG ships without the debug control";
        return;
    }
    ASSERT_NE(debugButton, nullptr);
    Tap(*end, "ScreenRoot/Buttons/DebugLevel40");
    EXPECT_EQ(challenges->ChallengeRank(), to);
    EXPECT_TRUE(profile->IsSkippingStartScreen());
    Frame(2);
    EXPECT_EQ(restarts, 1);
}

// Below forty the button jumps to 40, tested from far away and from one below; at forty it returns
// to 1.
INSTANTIATE_TEST_SUITE_P(BelowAndAtForty, DebugRankTest,
                         ::testing::Values(std::pair{1, 40}, std::pair{39, 40}, std::pair{40, 1}));

// --- the wallet is durable once credited ------------------------------------------------------

TEST_F(RunScreensTest, TheCreditedWalletIsInTheStoreBeforeTheRestart) {
    profile->SetCoin(7);
    EndRun(1000, 500, 40, true);  // a new best: the new-best screen holds the restart back
    ASSERT_GT(StepUntil([&] { return end->state() == ScreenState::Score; }), 0.0f);
    Tap(*end, "ScreenRoot/Buttons/Home");
    ASSERT_GT(StepUntil([&] { return Shown("NewBestScreen"); }), 0.0f);
    ASSERT_EQ(restarts, 0);
    // Killed here, the app keeps what the player was shown.
    EXPECT_EQ(profile->Coin(), 47);
    // The default of -1 tells a coin value that was never written apart from a stored one. The
    // expected 47 is the 7 in the wallet plus the run's 40.
    EXPECT_EQ(store->GetInt(SaveKeys::PREFS_COIN, -1), 47);
}

TEST_F(RunScreensTest, GoingToTheBackgroundDuringTheCoinCollectSavesTheWholeCredit) {
    profile->SetCoin(7);
    profile->UpdateTopScore(100000);
    EndRun(100, 50, 40, true);
    ASSERT_GT(StepUntil([&] { return end->state() == ScreenState::Score; }), 0.0f);
    Tap(*end, "ScreenRoot/Buttons/Home");
    Seconds(EndScreen::kCoinCollectSeconds / 2);
    ASSERT_LT(profile->Coin(), 47) << "the wallet is still counting up";
    const int flushes = store->FlushCount();
    // The profile still holds a partly counted wallet at this moment, while the save made here has
    // to contain the full 47.
    engine.SetApplicationPaused(true);
    EXPECT_GT(store->FlushCount(), flushes) << "going to the background flushes";
    EXPECT_EQ(store->GetInt(SaveKeys::PREFS_COIN, -1), 47) << "a save mid count-up must not keep a part";
    engine.SetApplicationPaused(false);
    ASSERT_GT(StepUntil([&] { return restarts > 0; }, 5.0f), 0.0f);
    // The rest of the count-up must end at the amount already saved, not add to it.
    EXPECT_EQ(profile->Coin(), 47);
    EXPECT_EQ(store->GetInt(SaveKeys::PREFS_COIN, -1), 47);
}

TEST_F(RunScreensTest, TheWalletAndTheScoreStopAtTheIntegerLimit) {
    profile->SetCoin(INT32_MAX - 10);
    // Both sums pass the limit: the wallet by 30 and the score by 490. Plain signed addition would
    // overflow, so both have to stop at INT32_MAX.
    EndRun(INT32_MAX - 10, 500, 40, true);
    ASSERT_GT(StepUntil([&] { return end->state() == ScreenState::Score; }), 0.0f);
    Tap(*end, "ScreenRoot/Buttons/Home");
    ASSERT_GT(StepUntil([&] { return restarts > 0 || Shown("NewBestScreen"); }, 5.0f), 0.0f);
    EXPECT_EQ(game->Score(), INT32_MAX);
    EXPECT_EQ(profile->TopScore(), INT32_MAX);
    EXPECT_EQ(profile->Coin(), INT32_MAX);
    EXPECT_EQ(store->GetInt(SaveKeys::PREFS_COIN, -1), INT32_MAX);
}

// A new player who does not swipe dies in the start zone, before any tutorial volume: the rewind
// comes with the prompt that gets them past what they hit.
TEST_F(RunScreensTest, ATutorialDeathShowsThePromptForTheWayPastTheObstacle) {
    // An obstacle, the lane the runner hits it in, and the child prompt expected to show the way
    // past it.
    struct Case {
        const char* what;
        BlockerType type;
        float height;
        CharacterPosition lane;
        const char* prompt;
    };
    // The blocker type, not the height, asks for a slide: the bar is only 0.1 taller than the
    // barrier that is jumped. At height 3 the way is sideways, to the left from the middle and to
    // the right from the left lane.
    const Case cases[] = {
        {"high bar", BlockerType::slide, 1.1f, CharacterPosition::middle, "SwipeDown"},
        {"low barrier", BlockerType::normal, 1.0f, CharacterPosition::middle, "SwipeUp"},
        {"block ahead", BlockerType::normal, 3.0f, CharacterPosition::middle, "SwipeLeft"},
        {"block in the left lane", BlockerType::normal, 3.0f, CharacterPosition::left, "SwipeRight"},
    };
    profile->IsTutorialComplete = false;
    game->StartGame();
    Frame();
    engine::GameObject& prompt = Child(*hud, "TutorialPrompt");
    ASSERT_FALSE(prompt.activeSelf());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's prompt, which would otherwise satisfy the check that a prompt
        // is active.
        hud->HideTutorial();
        engine::GameObject* obstacle = engine::GameObject::Create("Obstacle");
        // The box is centred on its object, so half the height puts its base on the ground: a
        // height of 1.1 sits at 0.55 and spans 0 to 1.1.
        obstacle->transform().SetPosition({0.0f, c.height / 2.0f, 0.0f});
        auto* box = obstacle->AddComponent<engine::BoxCollider>();
        box->SetSize({1.6f, c.height, 0.4f});
        box->SetIsTrigger(true);
        obstacle->AddComponent<Blocker>()->blockerType = c.type;
        // The fixture leaves the runner dead and each case kills it again, so it must be set
        // running before the next hit can count.
        runner->EnterState(CharacterMotion::running);
        runner->currentPosition = c.lane;
        // The contact is handed over directly, which names the obstacle that is hit; those from
        // earlier cases are still in the scene.
        runner->OnTriggerEnter(*box);
        Frame();
        ASSERT_EQ(runner->CurrentMotion(), CharacterMotion::dead) << "a tutorial death";
        ASSERT_TRUE(prompt.activeSelf()) << "no prompt came with the rewind";
        EXPECT_TRUE(Child(*hud, std::string("TutorialPrompt/") + c.prompt).activeSelf());
    }
    EXPECT_FALSE(profile->IsTutorialComplete) << "a hint is not the Go volume";
}

}  // namespace
