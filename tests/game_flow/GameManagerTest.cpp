/*
 * Checks the manager that owns a run: its status changes, its counters and their notifications,
 * the music, the slow-motion resume and the saving when the app goes to the background. Every test
 * starts from the game scene loaded by SetUp and moves time by stepping frames of 1/60 s, so
 * expected values follow from frame counts. Reach() brings the game into a status, and
 * ExpectRamp() compares step, time scale and pitch with a point on the curve from RampAt().
 * EventProbe and KeyProbe record what the manager sends out.
 */
#include "support/AllocationCounter.h"
#include "GameSceneFixture.h"
#include "profile/PlayerManager.h"

#include "framework/KeyValueChange.h"
#include "platform/core/NumberLocale.h"
#include "framework/TextProxy.h"
#include "pickups/ScoreStinger.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/Prefab.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using Vellicor::KVOValue;

namespace {

// Counts the deliveries of one named event.
class EventProbe : public engine::Component {
    LANES_COMPONENT(EventProbe)
public:
    int calls = 0;
    void OnEvent() { ++calls; }
    void Listen(std::string_view name) {
        EventManager::StartListening(name, EventHandler::Bind(this, &EventProbe::OnEvent));
    }
};

// Records every notification of the keys it watches.
class KeyProbe : public engine::Component {
    LANES_COMPONENT(KeyProbe)
public:
    struct Call {
        // A copy, since the key arrives as a string_view that need not outlive the call.
        std::string key;
        KVOValue oldValue;
        KVOValue newValue;
    };
    std::vector<Call> calls;
    void Changed(std::string_view key, engine::GameObject*, const KVOValue& oldValue, const KVOValue& newValue) {
        calls.push_back({std::string(key), oldValue, newValue});
    }
    Vellicor::KeyValueChange Callback() { return Vellicor::KeyValueChange::Bind(this, &KeyProbe::Changed); }
};

// The eased progress of the resume ramp after `frames` real frames of 1/60 s.
float RampAt(int frames) {
    // The clamp holds the curve at 1 once the ramp is over. With three seconds, frame 90 gives t =
    // 0.5 and 1 - cos(45 degrees) = 0.293: half the time, but under a third of the speed.
    const double t = std::min(1.0, frames / (60.0 * GameManager::kResumeSeconds));
    return static_cast<float>(1.0 - std::cos(t * std::numbers::pi / 2.0));
}

class GameManagerTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        game = LoadGameScene();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `game`,
        // `sound` and the mixer unchecked.
        ASSERT_NE(game, nullptr);
        sound = Vellicor::SoundManager::Instance();
        ASSERT_NE(sound, nullptr);
        ASSERT_NE(sound->mixer, nullptr);
    }

    // Drives the game into `status` the way play does.
    void Reach(GameStatus status) {
        switch (status) {
            // Nothing is called here, so the game must already be in pregame; loops that come back
            // to this case set the status by hand first.
            case GameStatus::pregame: break;
            case GameStatus::running: game->StartGame(); break;
            case GameStatus::endgame:
                game->StartGame();
                game->EndGame();
                break;
            case GameStatus::paused:
                game->StartGame();
                game->PauseGame();
                break;
        }
        ASSERT_EQ(game->currentGameStatus, status);
    }

    void ExpectRamp(float x, const char* when) {
        // The step has a floor of 0.0001: at x = 0 the scale is 0 but the step is not. The
        // tolerance of 0.00001 is small enough to tell the two apart.
        EXPECT_NEAR(engine::Time::fixedDeltaTime(), std::max(0.0001f, 0.02f * x), 1e-5f) << when;
        EXPECT_NEAR(engine::Time::timeScale(), x, 1e-4f) << when;
        EXPECT_NEAR(MasterPitch(), 0.85f * x * x + 0.15f, 1e-4f) << when;
    }

    GameManager* game = nullptr;
    Vellicor::SoundManager* sound = nullptr;
};

TEST_F(GameManagerTest, TheSceneStartsInPregameWithZeroCountersAndTheMenuMusic) {
    EXPECT_EQ(game->currentGameStatus, GameStatus::pregame);
    EXPECT_EQ(game->Score(), 0);
    EXPECT_EQ(game->Distance(), 0);
    EXPECT_EQ(game->CoinCollectedThisRun(), 0);
    EXPECT_FALSE(game->IsTutorialRun());
    ASSERT_NE(game->menuMusic, nullptr) << "menu_theme from assets/audio";
    EXPECT_EQ(sound->nextTrack(), game->menuMusic);
    EXPECT_EQ(sound->musicSource->clip, game->menuMusic) << "the first track starts at once, fade or not";
}

TEST_F(GameManagerTest, InstanceIsFoundLazilyAndForgottenWhenItsObjectIsDestroyed) {
    EXPECT_EQ(GameManager::Instance(), game);
    // The destruction is given a frame to take effect; after it Instance() must return null and
    // not a stale pointer.
    engine::Object::Destroy(&game->gameObject());
    Frame();
    EXPECT_EQ(GameManager::Instance(), nullptr);

    // Instance() has just answered null and must search again here, so that answer may not be
    // remembered.
    auto* fresh = engine::GameObject::Create("Another")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), fresh);
}

TEST_F(GameManagerTest, StartAndEndRaiseTheirEventsAndSwitchTheMusic) {
    auto* probes = engine::GameObject::Create("Probes");
    auto* onStart = probes->AddComponent<EventProbe>();
    auto* onEnd = probes->AddComponent<EventProbe>();
    onStart->Listen(Events::GameStart);
    onEnd->Listen(Events::GameEnd);

    game->StartGame();
    EXPECT_EQ(game->currentGameStatus, GameStatus::running);
    EXPECT_EQ(onStart->calls, 1);
    EXPECT_EQ(sound->nextTrack(), game->runMusic);
    Frame();
    EXPECT_EQ(sound->musicSource->clip, game->runMusic) << "run music switches without a fade";
    EXPECT_EQ(OneShotsOf(game->startRunSound), 1);

    game->EndGame();
    EXPECT_EQ(game->currentGameStatus, GameStatus::endgame);
    EXPECT_EQ(onEnd->calls, 1);
    EXPECT_EQ(onStart->calls, 1);
    EXPECT_EQ(sound->nextTrack(), game->menuMusic);
    EXPECT_TRUE(sound->isSwitchingTrack()) << "the run music fades out over 2 s first";
    // 60 frames are halfway through the 2 s fade; 61 more make 121, one past its end at 120.
    Frames(60);
    EXPECT_EQ(sound->musicSource->clip, game->runMusic) << "still fading after 1 s";
    Frames(61);
    EXPECT_EQ(sound->musicSource->clip, game->menuMusic);

    game->StartGame();  // StartGame tests nothing: a run starts from any status
    EXPECT_EQ(game->currentGameStatus, GameStatus::running);
}

TEST_F(GameManagerTest, EveryCounterWriteNotifiesItsKeyEvenWhenTheValueIsUnchanged) {
    auto* probe = engine::GameObject::Create("Label")->AddComponent<KeyProbe>();
    for (const char* key : {"Score", "Distance", "CoinCollectedThisRun"}) {
        game->AddObserver(key, probe->Callback(), Vellicor::KeyValueObservingOptions::None);
    }

    // Six writes, each through a different member, and each must give exactly one notification.
    // SetScore(5) after IncrementScore(5) is the unchanged one.
    game->IncrementScore(5);
    game->SetScore(5);
    game->IncrementCoin(2);
    game->SetCoinCollectedThisRun(game->CoinCollectedThisRun() + 1);  // as a coin does
    game->SetDistance(12);
    game->SetValue("Score", KVOValue(9));  // a write by key goes the same way

    ASSERT_EQ(probe->calls.size(), 6u);
    // In order of writing, across the keys. The last row starts from 5, because the coin and
    // distance writes in between leave the score alone.
    const struct {
        const char* key;
        int32_t oldValue, newValue;
    } expected[] = {{"Score", 0, 5}, {"Score", 5, 5}, {"CoinCollectedThisRun", 0, 2},
                    {"CoinCollectedThisRun", 2, 3}, {"Distance", 0, 12}, {"Score", 5, 9}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(probe->calls[i].key, expected[i].key) << i;
        EXPECT_EQ(probe->calls[i].oldValue, KVOValue(expected[i].oldValue)) << i;
        EXPECT_EQ(probe->calls[i].newValue, KVOValue(expected[i].newValue)) << i;
    }
    EXPECT_EQ(game->GetValue("Score"), KVOValue(9));
    EXPECT_EQ(game->GetValue("CoinCollectedThisRun"), KVOValue(3));
    EXPECT_EQ(game->GetValue("Distance"), KVOValue(12));
    EXPECT_EQ(game->GetValue("ApplicationVersion"), KVOValue(std::string(engine::Application::version())));
}

TEST_F(GameManagerTest, AStingerScoreClonesTheTemplateAtThePointAndAddsTheValue) {
    // The shipped scene brings its own stinger template.
    game->scoreStingerTemplate = nullptr;
    game->IncrementScoreWithStinger(10, {1, 2, 3});
    EXPECT_EQ(game->Score(), 10) << "without a template the score still counts";

    const auto stinger = engine::Json::parse(R"({"name": "ScoreStinger", "rotation": [0, 90, 0]})");
    game->scoreStingerTemplate = engine::Prefab::FromJson("ScoreStinger", stinger);
    game->IncrementScoreWithStinger(25, {2, 1, 30});
    EXPECT_EQ(game->Score(), 35);
    engine::GameObject* clone = engine::GameObject::Find("ScoreStinger(Clone)");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->transform().position(), engine::Vector3(2, 1, 30));
    // The template's 90 degrees about one axis would give a |w| of about 0.707, so 1 shows that
    // its rotation is not taken over. The sign is dropped because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(clone->transform().rotation().w), 1.0f, 1e-6f) << "no rotation";
}

// The game scene as shipped: every scored pickup must show its floating "+N".
TEST_F(GameManagerTest, TheShippedSceneShowsAStingerForEveryScore) {
    ASSERT_NE(game->ScoreStingerTemplate(), nullptr)
        << "assets/scenes/CycleTest.json: GameManager.scoreStingerTemplate is not set; name the stinger prefab";
    // Fixes the thousands separator, so that the "+1,250" below does not depend on the locale in
    // use.
    engine::SetNumberLocale(engine::NumberLocale::Invariant());
    game->IncrementScoreWithStinger(1250, {1, 2, 30});
    std::vector<ScoreStinger*> stingers;
    engine::GameObject::FindObjectsOfType(stingers);
    ASSERT_EQ(stingers.size(), 1u) << "the template has no ScoreStinger";
    EXPECT_EQ(stingers[0]->transform().position(), engine::Vector3(1, 2, 30));
    const auto* text = stingers[0]->GetComponent<Vellicor::TextProxy>();
    ASSERT_NE(text, nullptr) << "the stinger has no TextProxy to show its value";
    EXPECT_EQ(text->text(), "+1,250");
    Frames(60);
    stingers.clear();
    engine::GameObject::FindObjectsOfType(stingers);
    EXPECT_TRUE(stingers.empty()) << "the stinger removes itself";
}

// Once a burst has woken every pooled stinger, the next burst makes no heap call: no text, tween or
// label look-up is made per score.
TEST_F(GameManagerTest, AStingerBurstAllocatesNothingOnceThePoolIsWarm) {
    engine::SetNumberLocale(engine::NumberLocale::Invariant());
    game->StartGame();
    Frames(130);
    constexpr int kBurst = 16;  // as many as the scene warms
    const auto burst = [this] {
        // The values run from 1,250,000 to 1,250,015, so each stinger of a burst needs a text of
        // its own, with two separators in it.
        for (int i = 0; i < kBurst; ++i) game->IncrementScoreWithStinger(1'250'000 + i, {0.0f, 1.0f, 10.0f + i});
    };
    burst();
    Frames(60);  // all of them back in the pool
    // Counting begins after the warm-up burst and runs until the second burst's stingers are done,
    // so putting them back must be free of heap calls too.
    const AllocationCounter allocations;
    burst();
    Frames(60);
    EXPECT_EQ(allocations.Count(), 0u);
}

// Pausing only pauses a running game; the other statuses stay as they are.
TEST_F(GameManagerTest, PauseActsOnlyOnARunningGame) {
    const struct {
        GameStatus from, to;
        float timeScale;
    } cases[] = {{GameStatus::pregame, GameStatus::pregame, 1.0f},
                 {GameStatus::endgame, GameStatus::endgame, 1.0f},
                 {GameStatus::running, GameStatus::paused, 0.0f},
                 {GameStatus::paused, GameStatus::paused, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.from));
        // Each case needs a known start: a pause in the case before leaves the scale at 0, and
        // Reach(pregame) would change neither status nor scale.
        game->currentGameStatus = GameStatus::pregame;
        engine::Time::SetTimeScale(1.0f);
        Reach(c.from);
        game->PauseGame();
        EXPECT_EQ(game->currentGameStatus, c.to);
        EXPECT_EQ(engine::Time::timeScale(), c.timeScale);
    }
}

// "MasterPitch" is put back to 1 by any pause once a resume ramp has ever been started.
TEST_F(GameManagerTest, PauseResetsThePitchOnlyAfterAResumeRampWasStarted) {
    // The rows for one status differ in whether a ramp was ever started. The status stays as it
    // was in all four, so the pitch reset happens even where PauseGame() does not pause.
    const struct {
        bool rampStarted;
        GameStatus when;
        float pitch;
    } cases[] = {{false, GameStatus::pregame, 0.5f},
                 {false, GameStatus::endgame, 0.5f},
                 {true, GameStatus::endgame, 1.0f},
                 {true, GameStatus::pregame, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ramp " << c.rampStarted << ", " << engine::EnumName(c.when));
        ASSERT_EQ(engine::GameObject::FindObjectOfType<GameManager>(), game);
        engine::Object::Destroy(&game->gameObject());  // a fresh manager each time: no ramp behind it
        // Gives the destruction a frame to take effect before the new manager is added.
        Frame();
        game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        if (c.rampStarted) {
            Reach(GameStatus::paused);
            game->UnPauseGame(true);
            Frames(200);  // finished, but still the last ramp
            ASSERT_EQ(engine::Time::timeScale(), 1.0f);
            game->currentGameStatus = GameStatus::pregame;
        }
        Reach(c.when);
        // 0.5 is a marker: the pitch reads 1 if PauseGame() has written it and 0.5 if not.
        sound->mixer->SetFloat("MasterPitch", 0.5f);
        game->PauseGame();
        EXPECT_EQ(MasterPitch(), c.pitch);
        EXPECT_EQ(game->currentGameStatus, c.when);
    }
}

// Resuming does nothing unless the game is paused, whichever way it is asked.
TEST_F(GameManagerTest, UnpauseWhileNotPausedChangesNothing) {
    for (GameStatus status : {GameStatus::pregame, GameStatus::running, GameStatus::endgame}) {
        for (bool animate : {false, true}) {
            SCOPED_TRACE(::testing::Message() << engine::EnumName(status) << ", animate " << animate);
            game->currentGameStatus = GameStatus::pregame;
            Reach(status);
            // Three values that no resume would leave behind. An instant one gives a scale of 1
            // and a step of 0.02; a ramp after 3 frames gives a scale of about 0.0003, a step of
            // 0.0001 and a pitch of about 0.15.
            engine::Time::SetTimeScale(0.25f);
            engine::Time::SetFixedDeltaTime(0.01f);
            sound->mixer->SetFloat("MasterPitch", 0.5f);

            game->UnPauseGame(animate);
            Frames(3);
            EXPECT_EQ(game->currentGameStatus, status);
            EXPECT_EQ(engine::Time::timeScale(), 0.25f);
            EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.01f);
            EXPECT_EQ(MasterPitch(), 0.5f) << "a ramp would have moved all three by now";
        }
    }
}

TEST_F(GameManagerTest, AnInstantResumeRestoresFullSpeedAtOnce) {
    Reach(GameStatus::paused);
    // Moved off its normal value, so that reading 0.02 afterwards shows that the resume writes the
    // step.
    engine::Time::SetFixedDeltaTime(0.005f);
    game->UnPauseGame(false);
    EXPECT_EQ(game->currentGameStatus, GameStatus::running);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

TEST_F(GameManagerTest, TheResumeRampEasesStepScaleAndPitchOverThreeRealSeconds) {
    Reach(GameStatus::paused);
    game->UnPauseGame(true);
    EXPECT_EQ(game->currentGameStatus, GameStatus::running) << "running at once, in slow motion";
    // No frame has run yet, so UnPauseGame() itself must have set the first values: step 0.0001,
    // scale 0 and pitch 0.15.
    ExpectRamp(0.0f, "start");

    int done = 0;
    // Frame 179 is the last one inside the ramp, with a scale just above 0.99; frame 180 must land
    // on exactly 1. Progress has to come from real time, because game time stands still while the
    // scale is 0.
    for (int frame : {1, 45, 90, 135, 179}) {
        Frames(frame - done);
        done = frame;
        ExpectRamp(RampAt(frame), ("frame " + std::to_string(frame)).c_str());
    }
    EXPECT_LT(engine::Time::timeScale(), 1.0f);
    Frame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_NEAR(engine::Time::fixedDeltaTime(), 0.02f, 1e-7f);
    EXPECT_NEAR(MasterPitch(), 1.0f, 1e-6f);
    Frames(30);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the ramp ends there";
}

TEST_F(GameManagerTest, PausingDuringTheRampStopsItAndAnotherResumeStartsFromZero) {
    Reach(GameStatus::paused);
    game->UnPauseGame(true);
    Frames(90);
    const float halfway = RampAt(90);
    ASSERT_NEAR(engine::Time::timeScale(), halfway, 1e-4f);

    game->PauseGame();
    EXPECT_EQ(game->currentGameStatus, GameStatus::paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(MasterPitch(), 1.0f);
    // PauseGame() resets the pitch and the scale but leaves the step alone, here near 0.0059; the
    // next resume writes it again.
    EXPECT_NEAR(engine::Time::fixedDeltaTime(), 0.02f * halfway, 1e-5f) << "the step keeps the ramp's value";
    // The ramp had 90 frames to go, so in 120 it would have run to full speed if the pause had not
    // stopped it.
    Frames(120);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the stopped ramp does not come back";
    EXPECT_EQ(MasterPitch(), 1.0f);

    game->UnPauseGame(true);
    // 45 frames from zero give a scale of about 0.076. Had the second ramp gone on from frame 90,
    // it would stand near 0.617.
    Frames(45);
    ExpectRamp(RampAt(45), "a quarter into the second ramp");
}

TEST_F(GameManagerTest, RunningFramesAndTheResumeRampAllocateNothing) {
    game->StartGame();
    Frames(130);  // past the first track switch and the start sound
    {
        const AllocationCounter allocations;
        Frames(60);
        EXPECT_EQ(allocations.Count(), 0u) << "running";
    }
    game->PauseGame();
    game->UnPauseGame(true);
    // Starting the ramp may allocate, and these two frames get past that. The 120 counted frames
    // end at 122 of 180, still inside the ramp.
    Frames(2);
    {
        const AllocationCounter allocations;
        Frames(120);
        EXPECT_EQ(allocations.Count(), 0u) << "ramping";
    }
}

TEST_F(GameManagerTest, GoingToTheBackgroundPausesARunAndComingBackKeepsItPaused) {
    // The injected change is looked at after a frame has been stepped, hence the Frame() behind
    // each injection.
    headless->InjectPause(true);
    Frame();
    EXPECT_EQ(game->currentGameStatus, GameStatus::pregame) << "nothing to pause before a run";
    headless->InjectPause(false);
    Frame();

    game->StartGame();
    headless->InjectPause(true);
    Frame();
    EXPECT_EQ(game->currentGameStatus, GameStatus::paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    headless->InjectPause(false);
    // Five frames give an automatic resume time to show itself; there must be none.
    Frames(5);
    EXPECT_EQ(game->currentGameStatus, GameStatus::paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(GameManagerTest, TheTutorialRunIsDecidedOnceAtStart) {
    PlayerManager* profile = PlayerManager::Instance();
    ASSERT_NE(profile, nullptr);
    ASSERT_FALSE(profile->IsTutorialComplete) << "a fresh profile has not played the tutorial";
    game->StartGame();
    EXPECT_TRUE(game->IsTutorialRun());
    // Changed after StartGame() has made its decision: the answer must stay true for the rest of
    // the run and past its end.
    profile->IsTutorialComplete = true;  // finished during the run
    EXPECT_TRUE(game->IsTutorialRun());
    game->EndGame();
    EXPECT_TRUE(game->IsTutorialRun());
}

TEST_F(GameManagerTest, SkippingTheStartScreenStartsTheRunAfterADelayOnce) {
    PlayerManager* profile = PlayerManager::Instance();
    ASSERT_NE(profile, nullptr);
    profile->SetIsSkippingStartScreen(true);
    // A second manager is needed, because the scene's own started before the flag was set; the new
    // one uses up the flag in its first frame.
    auto* fresh = engine::GameObject::Create("SecondGameManager")->AddComponent<GameManager>();
    Frames(1);
    EXPECT_FALSE(profile->IsSkippingStartScreen()) << "the flag is cleared";
    EXPECT_EQ(fresh->currentGameStatus, GameStatus::pregame);
    // 1.7 s are 102 frames, and two more keep the check off the exact edge of the delay.
    Frames(static_cast<int>(1.7f * 60.0f) + 2);
    EXPECT_EQ(fresh->currentGameStatus, GameStatus::running);
}

TEST_F(GameManagerTest, BuildVersionIsReadFromTheManifestOnEveryRead) {
    engine::Resources::SetText("BuildManifest",
                               R"({"scmBranch": "main", "scmCommitId": "abc123", "buildNumber": "7"})");
    EXPECT_EQ(game->GetValue("BuildVersion"), KVOValue(std::string("main\nabc123\n7")));
    // Without a commit its line stays empty between the two breaks. The new text must show up
    // without a new manager, so the version may not be cached.
    engine::Resources::SetText("BuildManifest", R"({"scmBranch": "release", "buildNumber": "8"})");
    EXPECT_EQ(game->BuildVersion(), "release\n\n8");
}

TEST_F(GameManagerTest, GoingToTheBackgroundSavesAndFlushesInEveryStatus) {
    PlayerManager* profile = PlayerManager::Instance();
    ASSERT_NE(profile, nullptr);
    int32_t coins = 100;
    for (const GameStatus status : {GameStatus::pregame, GameStatus::running}) {
        if (status == GameStatus::running) game->StartGame();
        // 101 in the first pass and 102 in the second, so a value saved earlier cannot pass for a
        // new one; a missing key would read as -1.
        profile->SetCoin(++coins);
        // Taken after StartGame() and SetCoin(), so a flush made by either would not count; going
        // to the background must add exactly one.
        const int flushes = store->FlushCount();
        headless->InjectPause(true);
        Frame();
        EXPECT_EQ(store->FlushCount(), flushes + 1) << static_cast<int>(status);
        EXPECT_EQ(store->GetInt(SaveKeys::PREFS_COIN, -1), coins) << static_cast<int>(status);
        headless->InjectPause(false);
        Frame();
    }
}

// Every counter the run adds to stops at the 32-bit limits instead of wrapping round.
TEST_F(GameManagerTest, RunCountersSaturateAtTheIntegerLimits) {
    // Each row pairs an adding call with a reader and a plain setter. The setter places the
    // counter near a limit first, so the two rows that share the score do not affect one another.
    const struct {
        const char* what;
        std::function<void(int32_t)> add;
        std::function<int32_t()> read;
        std::function<void(int32_t)> set;
    } cases[] = {
        {"IncrementScore", [this](int32_t v) { game->IncrementScore(v); }, [this] { return game->Score(); },
         [this](int32_t v) { game->SetScore(v); }},
        {"IncrementScoreWithStinger", [this](int32_t v) { game->IncrementScoreWithStinger(v, {0, 0, 0}); },
         [this] { return game->Score(); }, [this](int32_t v) { game->SetScore(v); }},
        {"IncrementCoin", [this](int32_t v) { game->IncrementCoin(v); },
         [this] { return game->CoinCollectedThisRun(); }, [this](int32_t v) { game->SetCoinCollectedThisRun(v); }},
    };
    for (const auto& c : cases) {
        // 2,147,483,642 + 100 is past the upper limit and must stop at 2,147,483,647, and one more
        // must leave it there. At the other end, -2,147,483,643 - 100 must stop at -2,147,483,648.
        c.set(INT32_MAX - 5);
        c.add(100);
        EXPECT_EQ(c.read(), INT32_MAX) << c.what;
        c.add(1);
        EXPECT_EQ(c.read(), INT32_MAX) << c.what;
        c.set(INT32_MIN + 5);
        c.add(-100);
        EXPECT_EQ(c.read(), INT32_MIN) << c.what;
    }
}

}  // namespace
