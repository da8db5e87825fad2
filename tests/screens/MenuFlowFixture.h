#pragma once
// MenuFlowFixture: the whole game as the binary starts it, headless (or in a window that draws
// every frame, with `windowed`), with a save in a folder of its own; a player's finger taps buttons
// at their screen position through the real touch input and the UI hit test. Frames are stepped
// at the platform's fixed delta.

#include <gtest/gtest.h>

#include "challenges/ChallengeManager.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameTypes.h"
#include "platform/app/Platform.h"
#include "platform/input/HeadlessInput.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "profile/PlayerManager.h"
#include "profile/SaveKeys.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

class MenuFlowFixture : public ::testing::Test {
protected:
    static constexpr int kSecond = 60;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder per process: checkouts that run the same test side by side must not share it.
        dataDir = std::filesystem::temp_directory_path() /
                  ("lanes-flow-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
    }

    void TearDown() override {
        Quit();
        // LANES_KEEP_TEST_DATA=1 keeps the save and any screenshots to look at.
        if (std::getenv("LANES_KEEP_TEST_DATA") == nullptr) std::filesystem::remove_all(dataDir);
    }

    // Starts the game as `lanes --headless` does; `beforeScene` may seed the save first.
    void Launch(const std::function<void(engine::KeyValueStore&)>& beforeScene = {}) {
        engine::PlatformConfig config;
        config.dataDir = dataDir;
        config.seed = 7;
        config.headless = !windowed;
        config.injectableInput = windowed;
        config.vsync = false;
        platform = std::make_unique<engine::Platform>(config);
        RegisterGameTypes();
        if (beforeScene) {
            beforeScene(engine::Prefs::Store());
            engine::Prefs::Store().Flush();
        }
        ASSERT_NE(engine::SceneManager::LoadScene("CycleTest"), nullptr) << "assets/scenes/CycleTest.json did not load";
    }

    // Closes the game (the save stays in the folder, as on a phone).
    void Quit() {
        platform.reset();
        engine::Prefs::Reset();
    }

    // A returning player: the tutorial is behind them.
    static void TutorialDone(engine::KeyValueStore& store) { store.SetInt(SaveKeys::PREFS_TUTORIAL_COMPLETE, 1); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    void Frame() {
        if (platform->hasWindow()) {
            platform->StepWindow(platform->config().frameDelta);
        } else {
            platform->Step();
        }
    }

    // Steps until `done` holds, at most `limit` frames; false when it never did.
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // Waits (up to `limit` frames) for a button calling `handler` that a finger can reach, then taps
    // its centre on the touch screen and lets the tap land. False when no such button came up.
    bool Tap(std::string_view handler, int limit = 10 * kSecond) {
        engine::Button* button = nullptr;
        const bool found = StepUntil(
            [&] {
                button = engine::UISystem::Instance()->TappableButtonCalling(handler);
                return button != nullptr;
            },
            limit);
        if (!found) {
            ADD_FAILURE() << "no tappable button calls " << handler;
            return false;
        }
        const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
        const auto point = engine::UISystem::Instance()->ScreenPointOf(*rect);
        touch()->QueueTap(0, *point);
        Frames(3);
        return true;
    }

    bool CanTap(std::string_view handler) const {
        return engine::UISystem::Instance()->TappableButtonCalling(handler) != nullptr;
    }

    engine::HeadlessInput* touch() const { return platform->headlessInput(); }
    static GameManager* Game() { return GameManager::Instance(); }
    static PlayerManager* Profile() { return PlayerManager::Instance(); }
    static ChallengeManager* Challenges() { return ChallengeManager::Instance(); }
    static GameStatus Status() { return Game() != nullptr ? Game()->currentGameStatus : GameStatus::pregame; }

    bool windowed = false;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Platform> platform;
};
