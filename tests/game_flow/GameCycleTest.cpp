// One whole cycle of the game scene, headless: menu, run, pause, animated resume, death, restart
// through the "Transition" scene, and the fresh scene that follows.

#include "GameSceneFixture.h"

#include "framework/KeyValueChange.h"
#include "framework/Screen.h"
#include "framework/ScreenManager.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using Vellicor::KVOValue;

namespace screen_probes {

// Stand-ins carrying the class names the run manager shows; each counts its OnShow calls.
#define LANES_SCREEN_PROBE(Name)                  \
    class Name : public Vellicor::Screen {        \
        LANES_COMPONENT(Name)                     \
    public:                                       \
        int shown = 0;                            \
                                                  \
    protected:                                    \
        void OnShow() override { ++shown; }       \
    }

LANES_SCREEN_PROBE(StartScreen);
LANES_SCREEN_PROBE(HUDScreen);
LANES_SCREEN_PROBE(PauseScreen);
LANES_SCREEN_PROBE(EndScreen);
#undef LANES_SCREEN_PROBE

}  // namespace screen_probes

namespace {

using namespace screen_probes;

// Keeps the old and new value of each notification in order of arrival; key and object are
// ignored, as it watches a single key.
class ScoreWatcher : public engine::Component {
    LANES_COMPONENT(ScoreWatcher)
public:
    std::vector<std::pair<KVOValue, KVOValue>> changes;
    void Changed(std::string_view, engine::GameObject*, const KVOValue& oldValue, const KVOValue& newValue) {
        changes.emplace_back(oldValue, newValue);
    }
};

// AddProbeScreens is handed to LoadGameScene as a callback and fills the four pointers, which are
// null until it has run.
class GameCycleTest : public GameSceneFixture {
protected:
    // The screens go under the scene's ScreenManager before anything has started, as authored ones would.
    void AddProbeScreens() {
        auto* screens = Vellicor::ScreenManager::Instance();
        // A fatal assertion leaves just this helper, not the calling test, which is why the test
        // checks `start` itself after the load.
        ASSERT_NE(screens, nullptr) << "CycleTest has no ScreenManager";
        engine::Transform& parent = screens->transform();
        start = engine::GameObject::Create("StartScreen", &parent)->AddComponent<StartScreen>();
        hud = engine::GameObject::Create("HUDScreen", &parent)->AddComponent<HUDScreen>();
        pause = engine::GameObject::Create("PauseScreen", &parent)->AddComponent<PauseScreen>();
        end = engine::GameObject::Create("EndScreen", &parent)->AddComponent<EndScreen>();
        screens->LoadAllScreens();
    }

    static bool Visible(const Vellicor::Screen* screen) { return screen->gameObject().activeInHierarchy(); }

    // Steps frames until `done` holds; false after `limit` frames.
    template <class F>
    bool StepUntil(F&& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            // The condition is tested before a frame is stepped, so one that already holds costs
            // no frame; the call after the loop covers the last frame.
            if (done()) return true;
            Frame();
        }
        return done();
    }

    StartScreen* start = nullptr;
    HUDScreen* hud = nullptr;
    PauseScreen* pause = nullptr;
    EndScreen* end = nullptr;
};

TEST_F(GameCycleTest, ARunGoesFromTheMenuToAFreshSceneThroughTheTransition) {
    GameManager* game = LoadGameScene([this] { AddProbeScreens(); });
    ASSERT_NE(game, nullptr);
    ASSERT_NE(start, nullptr);
    // These references turn false when their object is destroyed, so they can be asked after the
    // scene swap, when `game` can no longer be followed.
    const engine::Ref<GameManager> firstGame(game);
    const engine::Ref<SaveManager> saveManager(SaveManager::Instance());
    const engine::Ref<Vellicor::SoundManager> soundManager(Vellicor::SoundManager::Instance());
    ASSERT_TRUE(saveManager && soundManager);

    // Menu: the start screen comes up 0.75 s after the scene starts, the menu music at once.
    EXPECT_EQ(game->currentGameStatus, GameStatus::pregame);
    EXPECT_EQ(soundManager->nextTrack(), game->menuMusic);
    // At 1/60 s a frame, 0.75 s is 45 frames, and the two checks stand on either side of it: 40
    // frames, then 46. The quoted times count one frame more.
    Frames(40);
    EXPECT_FALSE(Visible(start)) << "0.68 s in";
    Frames(6);
    EXPECT_TRUE(Visible(start)) << "0.78 s in";
    EXPECT_EQ(start->shown, 1);

    // Run.
    game->StartGame();
    EXPECT_EQ(game->currentGameStatus, GameStatus::running);
    EXPECT_TRUE(Visible(hud));
    EXPECT_FALSE(Visible(start)) << "covered by the HUD";
    auto* watcher = engine::GameObject::Create("ScoreLabel")->AddComponent<ScoreWatcher>();
    // Registering delivers nothing by itself: the four notifications counted below are the four
    // IncrementScore calls.
    game->AddObserver("Score", Vellicor::KeyValueChange::Bind(watcher, &ScoreWatcher::Changed),
                      Vellicor::KeyValueObservingOptions::None);
    for (int i = 0; i < 3; ++i) {
        game->IncrementScore(10);
        Frames(20);
    }
    game->IncrementScore(0);
    ASSERT_EQ(watcher->changes.size(), 4u);
    EXPECT_EQ(watcher->changes[2], std::make_pair(KVOValue(20), KVOValue(30)));
    EXPECT_EQ(watcher->changes[3], std::make_pair(KVOValue(30), KVOValue(30))) << "notified on the same value";

    // Pause.
    game->PauseGame();
    EXPECT_EQ(game->currentGameStatus, GameStatus::paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Visible(pause));
    const double pausedAt = engine::Time::time();
    Frames(30);
    EXPECT_EQ(engine::Time::time(), pausedAt) << "game time stands still";

    // Animated resume: 3 s of real time from a standstill to full speed.
    game->UnPauseGame(true);
    EXPECT_EQ(game->currentGameStatus, GameStatus::running);
    EXPECT_FALSE(Visible(pause));
    int done = 0;
    for (int frame : {30, 60, 90, 120, 150}) {
        Frames(frame - done);
        done = frame;
        // A quarter cosine wave, slow at first. Frame 120 gives 1 - cos(60 degrees) = 0.5, so the
        // step is 0.01, the scale 0.5 and the pitch 0.85 * 0.25 + 0.15 = 0.3625.
        const float x = static_cast<float>(1.0 - std::cos(frame / 180.0 * std::numbers::pi / 2.0));
        SCOPED_TRACE(frame);
        EXPECT_NEAR(engine::Time::fixedDeltaTime(), 0.02f * x, 1e-5f);
        EXPECT_NEAR(engine::Time::timeScale(), x, 1e-4f);
        EXPECT_NEAR(MasterPitch(), 0.85f * x * x + 0.15f, 1e-4f);
    }
    // The last 30 of the 180 frames; at 3 s the scale must be exactly 1, not just near it.
    Frames(180 - done);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_NEAR(engine::Time::fixedDeltaTime(), 0.02f, 1e-7f);
    EXPECT_NEAR(MasterPitch(), 1.0f, 1e-6f);

    // Death.
    game->EndGame();
    EXPECT_EQ(game->currentGameStatus, GameStatus::endgame);
    EXPECT_TRUE(Visible(end));
    EXPECT_EQ(soundManager->nextTrack(), game->menuMusic);
    Frames(30);

    // Restart: saved, then the game scene is swapped behind the curtain.
    const int flushes = store->FlushCount();
    game->RestartGame();
    EXPECT_EQ(store->FlushCount(), flushes + 1);
    EXPECT_TRUE(firstGame) << "the scene stays whole until the transition swaps it";
    Frame();
    EXPECT_NE(engine::SceneManager::GetSceneByName("Transition"), nullptr);

    // Both halves are needed: Instance() alone could still return the old manager, and a dead
    // reference alone could fall in the gap between the old scene and the new one. The limit of
    // 120 frames is 2 s.
    ASSERT_TRUE(StepUntil([&] { return !firstGame && GameManager::Instance() != nullptr; }, 120))
        << "the game scene was not reloaded";
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetSceneByName("Transition") == nullptr; }, 120))
        << "the transition scene did not unload itself";
    Frame();

    // `game` points at a destroyed object by now, so the state is read through the new instance.
    GameManager* fresh = GameManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->currentGameStatus, GameStatus::pregame);
    EXPECT_EQ(fresh->Score(), 0);
    EXPECT_EQ(fresh->Distance(), 0);
    EXPECT_EQ(fresh->CoinCollectedThisRun(), 0);
    EXPECT_FALSE(fresh->IsTutorialRun());
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), engine::SceneManager::GetSceneByName("CycleTest"));

    // The reload must leave no doubles: a second save or sound manager would mean that a copy was
    // kept beside the survivor.
    EXPECT_EQ(CountInWorld<GameManager>(), 1);
    EXPECT_EQ(CountInWorld<EventManager>(), 1);
    EXPECT_EQ(CountInWorld<SaveManager>(), 1);
    EXPECT_EQ(CountInWorld<Vellicor::SoundManager>(), 1);
    // The counts above would also pass if new objects had replaced the old ones, so identity is
    // checked as well.
    EXPECT_TRUE(saveManager) << "the first save store survives";
    EXPECT_TRUE(soundManager) << "the first sound manager survives";
    EXPECT_EQ(SaveManager::Instance(), saveManager.Get());
    EXPECT_EQ(Vellicor::SoundManager::Instance(), soundManager.Get());
    EXPECT_EQ(soundManager->nextTrack(), fresh->menuMusic) << "the menu music carries on";

    // And the fresh scene plays a run of its own.
    fresh->StartGame();
    // The result must be 5 and not 35, the 30 points of the first run being gone.
    fresh->IncrementScore(5);
    EXPECT_EQ(fresh->currentGameStatus, GameStatus::running);
    EXPECT_EQ(fresh->Score(), 5);
}

// The second request comes before the first has swapped anything. It must be absorbed: a second
// load could show up as two game scenes or as doubled managers.
TEST_F(GameCycleTest, TwoRestartsInOneFrameReloadTheSceneOnce) {
    GameManager* game = LoadGameScene([this] { AddProbeScreens(); });
    ASSERT_NE(game, nullptr);
    const engine::Ref<GameManager> firstGame(game);
    game->StartGame();
    game->EndGame();
    Frames(5);
    game->RestartGame();
    game->RestartGame();  // the end screen's exit and the HUD's play in one frame
    ASSERT_TRUE(StepUntil([&] { return !firstGame && GameManager::Instance() != nullptr; }, 120));
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetSceneByName("Transition") == nullptr; }, 120));
    Frames(5);
    EXPECT_EQ(CountInWorld<GameManager>(), 1);
    EXPECT_EQ(CountInWorld<EventManager>(), 1);
    int gameScenes = 0;
    // Walks the loaded scenes by index, because a look-up by name could not tell one CycleTest
    // from two.
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        if (engine::SceneManager::GetSceneAt(i)->name() == "CycleTest") ++gameScenes;
    }
    EXPECT_EQ(gameScenes, 1);
}

}  // namespace
