#include "game_flow/GameInit.h"

#include "challenges/Achievements.h"
#include "platform/core/Log.h"

#include "platform/core/Signal.h"
#include "platform/input/Screen.h"
#include "platform/object/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>

namespace {

engine::Connection g_sceneLoaded;

void RunOnce(engine::Scene&, engine::LoadSceneMode) {
    // NOTE: dropped before the work, so a scene load started from inside cannot run it twice; a plain
    // function, so dropping its own connection mid-call frees nothing it still uses.
    g_sceneLoaded.Disconnect();
    GameInit::OnGameLoaded();
}

}  // namespace

void GameInit::Install() { g_sceneLoaded = engine::SceneManager::sceneLoaded().Connect(&RunOnce); }

bool GameInit::IsInstalled() { return g_sceneLoaded.Connected(); }

void GameInit::OnGameLoaded() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);

    Achievements::Authenticate([](bool success) {
        if (success) engine::Log::Info("Social authentication successful");
    });

    if (std::max(engine::Screen::width(), engine::Screen::height()) < kFullQualityPixels) {
        engine::QualitySettings::DecreaseLevel();
        engine::RenderSettings::SetFogStartDistance(engine::RenderSettings::fogStartDistance() - kSmallScreenFogPullIn);
        engine::RenderSettings::SetFogEndDistance(engine::RenderSettings::fogEndDistance() - kSmallScreenFogPullIn);
    }
}
