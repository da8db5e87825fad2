// Pilot benchmarks: the whole game headless, played by the pilot through its menus and runs.
// - PilotRun: game seconds simulated per wall second while a run is on, and heap allocations per
//   running frame, apart from frames that lay a new segment (those build and pool objects).
// - PilotDistance: the median distance of 50 seeded runs after the tutorial, per pilot skill.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include "game_flow/EventManager.h"
#include "game_flow/Events.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameTypes.h"
#include "platform/app/Platform.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/Prefs.h"
#include "profile/SaveKeys.h"
#include "runner/Autopilot.h"
#include "runner/RunReporter.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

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

// Counts the segments the track lays.
struct SegmentCounter {
    int added = 0;
    void OnSegmentAdded() { ++added; }
};

void PilotRun(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Session session(1, "best", true);
    // Into the first run, through the menu.
    for (int i = 0; i < 60 * 60 && !session.Running(); ++i) session.platform->Step();
    if (!session.Running()) {
        state.SkipWithError("the pilot did not start a run within a minute of game time");
        return;
    }
    SegmentCounter segments;
    EventManager::StartListening(Events::SegmentAdded, EventHandler::Bind(&segments, &SegmentCounter::OnSegmentAdded));
    std::uint64_t allocations = 0;
    std::int64_t countedFrames = 0;
    std::int64_t segmentFrames = 0;
    double gameSeconds = 0.0;
    bool runOver = false;
    double runWall = 0.0;
    for (auto _ : state) {
        const std::uint64_t before = TotalAllocations();
        const int segmentsBefore = segments.added;
        const auto frameStart = std::chrono::steady_clock::now();
        session.platform->Step();
        const auto frameEnd = std::chrono::steady_clock::now();
        const std::uint64_t made = TotalAllocations() - before;
        // Only the first run counts: the next scene has an event bus of its own.
        runOver = runOver || !session.Running();
        if (runOver) continue;
        gameSeconds += kFrame;
        runWall += std::chrono::duration<double>(frameEnd - frameStart).count();
        // A frame that laid a segment builds and pools objects: not a steady frame.
        if (segments.added != segmentsBefore) {
            ++segmentFrames;
        } else {
            allocations += made;
            ++countedFrames;
        }
    }
    EventManager::StopListening(Events::SegmentAdded, EventHandler::Bind(&segments, &SegmentCounter::OnSegmentAdded));
    state.counters["x_real_time"] = runWall > 0.0 ? gameSeconds / runWall : 0.0;
    state.counters["run_seconds"] = gameSeconds;
    state.counters["allocs_per_steady_frame"] =
        countedFrames > 0 ? static_cast<double>(allocations) / static_cast<double>(countedFrames) : 0.0;
    state.counters["segment_frames_pct"] =
        100.0 * static_cast<double>(segmentFrames) / static_cast<double>(std::max<std::int64_t>(1, countedFrames + segmentFrames));
}
BENCHMARK(PilotRun)->Iterations(60 * 60 * 5)->Unit(benchmark::kMicrosecond);

void PilotDistance(benchmark::State& state, const char* skill) {
    engine::Log::SetConsoleEnabled(false);
    constexpr int kRuns = 50;
    // Half an hour of game time per run at most: a pilot that never dies is capped there.
    constexpr int kCapFrames = 30 * 60 * 60;
    std::vector<int> distances;
    for (auto _ : state) {
        distances.clear();
        for (int seed = 1; seed <= kRuns; ++seed) {
            Session session(static_cast<std::uint32_t>(seed), skill, true);
            const engine::Connection c = session.reporter->RunFinished.Connect(
                [&](const RunReport& report) { distances.push_back(report.distance); });
            int frames = 0;
            while (session.reporter->FinishedRuns() < 1 && frames++ < kCapFrames) session.platform->Step();
            if (session.reporter->FinishedRuns() < 1) distances.push_back(-1);  // never died
        }
    }
    std::sort(distances.begin(), distances.end());
    const auto capped = std::count(distances.begin(), distances.end(), -1);
    state.counters["median_distance"] = distances.empty() ? 0 : distances[distances.size() / 2];
    state.counters["never_died"] = static_cast<double>(capped);
}
BENCHMARK_CAPTURE(PilotDistance, best, "best")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(PilotDistance, good, "good")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(PilotDistance, fair, "fair")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
