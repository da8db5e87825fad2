// Frame benchmark: the game drawn in a window at 540×960 by the GL ES renderer while the pilot plays
// through the menu into a run. Run it under a display (xvfb-run): SDL's offscreen driver on Mesa
// keeps every frame's memory.
// Reports the median and 99th percentile of a whole frame (simulation and drawing), the draw
// calls of a running frame, the time from start-up to the first drawn frame, and resident memory.

#include <benchmark/benchmark.h>

#include "game_flow/GameManager.h"
#include "game_flow/GameTypes.h"
#include "platform/app/Platform.h"
#include "platform/core/Log.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/Prefs.h"
#include "profile/SaveKeys.h"
#include "runner/Autopilot.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool Running() {
    const GameManager* game = GameManager::Instance();
    return game != nullptr && game->currentGameStatus == GameStatus::running;
}

void WindowFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const Clock::time_point launched = Clock::now();
    engine::PlatformConfig config;
    config.headless = false;
    config.injectableInput = true;
    config.vsync = false;
    config.seed = 1;
    auto platform = std::make_unique<engine::Platform>(config);
    if (!platform->hasWindow()) {
        state.SkipWithError("no window could be opened");
        return;
    }
    RegisterGameTypes();
    engine::Prefs::Store().SetInt(SaveKeys::PREFS_TUTORIAL_COMPLETE, 1);
    engine::SceneManager::LoadScene("CycleTest");
    engine::GameObject* tools = engine::GameObject::Create("RunTools");
    engine::GameObject::DontDestroyOnLoad(tools);
    Autopilot* pilot = tools->AddComponent<Autopilot>();
    pilot->ApplySkill("best");
    pilot->SetInput(platform->headlessInput());
    platform->StepWindow(kFrame);
    platform->Present();
    const double firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
    // Through the menu into the run.
    for (int i = 0; i < 60 * 30 && !Running(); ++i) {
        platform->StepWindow(kFrame);
        platform->Present();
    }

    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    int drawCalls = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        platform->StepWindow(kFrame);
        platform->Present();
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (Running()) drawCalls = std::max(drawCalls, platform->renderer()->drawCalls());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["max_draw_calls"] = drawCalls;
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["resident_mb"] = ResidentMegabytes();
    platform.reset();
    engine::Prefs::Reset();
}
BENCHMARK(WindowFrame)->Iterations(60 * 30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
