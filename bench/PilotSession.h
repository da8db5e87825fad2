#pragma once
// PilotSession: one headless game played by the pilot, as `lanes --headless --autoplay` has it,
// for the pilot benchmarks and the heap trace.

#include "game_flow/GameManager.h"
#include "game_flow/GameTypes.h"
#include "platform/app/Platform.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/Prefs.h"
#include "profile/SaveKeys.h"
#include "runner/Autopilot.h"
#include "runner/RunReporter.h"
#include "track/Segment.h"
#include "track/SegmentManager.h"

#include <cstdint>
#include <memory>

namespace pilotbench {

// One headless game with the pilot on a persistent object, as `lanes --headless --autoplay` has it.
struct Session {
    explicit Session(std::uint32_t seed, const char* skill, bool tutorialDone) {
        engine::PlatformConfig config;
        config.seed = seed;
        platform = std::make_unique<engine::Platform>(config);
        RegisterGameTypes();
        if (tutorialDone) engine::Prefs::Store().SetInt(SaveKeys::PREFS_TUTORIAL_COMPLETE, 1);
        engine::SceneManager::LoadScene("CycleTest");
        engine::GameObject* tools = engine::GameObject::Create("RunTools");
        engine::GameObject::DontDestroyOnLoad(tools);
        pilot = tools->AddComponent<Autopilot>();
        pilot->seed = seed;
        pilot->ApplySkill(skill);
        reporter = tools->AddComponent<RunReporter>();
    }
    ~Session() {
        platform.reset();
        engine::Prefs::Reset();
    }
    bool Running() const {
        const GameManager* game = GameManager::Instance();
        return game != nullptr && game->currentGameStatus == GameStatus::running;
    }

    std::unique_ptr<engine::Platform> platform;
    Autopilot* pilot = nullptr;
    RunReporter* reporter = nullptr;
};

// The newest segment of the live track: a frame that changes it laid a segment.
inline engine::ObjectHandle NewestSegment() {
    const SegmentManager* track = SegmentManager::Instance();
    if (track == nullptr || track->CurrentSegments().empty()) return {};
    const Segment* newest = track->CurrentSegments().back().Get();
    return newest != nullptr ? newest->Handle() : engine::ObjectHandle{};
}

}  // namespace pilotbench
