// Pilot benchmarks: the whole game headless, played by the pilot through its menus and runs.
// - PilotRun: heap calls in every frame of five minutes of the best pilot's play (all of them; the
//   running frames, those that lay a segment apart, with the worst of each kind; the menu frames),
//   and the cost of a menu frame against a running one.
// - PilotSpeed: game seconds simulated per wall second over the fair pilot's first 20 runs.
// - PilotDistance: the median distance of 50 seeded runs after the tutorial, per pilot skill.

#include <benchmark/benchmark.h>

#include "PilotSession.h"
#include "support/AllocationCounter.h"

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
#include "track/Segment.h"
#include "track/SegmentManager.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using pilotbench::NewestSegment;
using pilotbench::Session;

constexpr float kFrame = 1.0f / 60.0f;

// Frame figures of one kind of frame: count, heap calls (all and the worst), wall time.
struct FrameTally {
    std::int64_t frames = 0;
    std::uint64_t heapCalls = 0;
    std::uint64_t worst = 0;
    double wall = 0.0;
    void Add(std::uint64_t calls, double seconds) {
        ++frames;
        heapCalls += calls;
        worst = std::max(worst, calls);
        wall += seconds;
    }
    double PerFrame() const { return frames > 0 ? static_cast<double>(heapCalls) / static_cast<double>(frames) : 0.0; }
    double MicrosPerFrame() const { return frames > 0 ? 1e6 * wall / static_cast<double>(frames) : 0.0; }
};

// The best pilot's first runs from a seed: every frame counted, none left out. Running frames are
// split into those that lay a segment and the rest; menu frames (start screen, end screen, the
// scene load between runs) are timed apart.
void PilotRun(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    constexpr int kFrames = 60 * 60 * 5;
    FrameTally quiet;
    FrameTally laying;
    FrameTally menu;
    double gameSeconds = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        Session session(1, "best", true);
        for (int frame = 0; frame < kFrames; ++frame) {
            const bool running = session.Running();
            const engine::ObjectHandle newestBefore = NewestSegment();
            const std::uint64_t before = TotalAllocations();
            const auto frameStart = std::chrono::steady_clock::now();
            session.platform->Step();
            const auto frameEnd = std::chrono::steady_clock::now();
            const std::uint64_t made = TotalAllocations() - before;
            const double seconds = std::chrono::duration<double>(frameEnd - frameStart).count();
            gameSeconds += kFrame;
            wall += seconds;
            // A frame counts as running when it began in a run and is still in it.
            if (running && session.Running()) {
                (NewestSegment() != newestBefore ? laying : quiet).Add(made, seconds);
            } else {
                menu.Add(made, seconds);
            }
        }
    }
    const FrameTally& q = quiet;
    const double runningCalls = static_cast<double>(quiet.heapCalls + laying.heapCalls);
    const auto runningFrames = static_cast<double>(std::max<std::int64_t>(1, quiet.frames + laying.frames));
    const double runningWall = quiet.wall + laying.wall;
    state.counters["x_real_time"] = wall > 0.0 ? gameSeconds / wall : 0.0;
    const auto allFrames = static_cast<double>(std::max<std::int64_t>(1, quiet.frames + laying.frames + menu.frames));
    state.counters["heap_per_frame"] = (runningCalls + static_cast<double>(menu.heapCalls)) / allFrames;
    state.counters["heap_per_menu_frame"] = menu.PerFrame();
    state.counters["heap_per_running_frame"] = runningCalls / runningFrames;
    state.counters["heap_per_quiet_frame"] = q.PerFrame();
    state.counters["heap_worst_quiet_frame"] = static_cast<double>(q.worst);
    state.counters["heap_per_segment_frame"] = laying.PerFrame();
    state.counters["heap_worst_segment_frame"] = static_cast<double>(laying.worst);
    state.counters["segment_frames"] = static_cast<double>(laying.frames);
    state.counters["running_frames"] = runningFrames;
    state.counters["running_us"] = 1e6 * runningWall / runningFrames;
    state.counters["menu_us"] = menu.MicrosPerFrame();
    state.counters["menu_over_running"] = runningWall > 0.0 ? menu.MicrosPerFrame() / (1e6 * runningWall / runningFrames) : 0.0;
}
BENCHMARK(PilotRun)->Iterations(1)->Unit(benchmark::kMillisecond);

// The fair pilot over 20 seeded runs, menus and scene loads included: game seconds per wall second.
void PilotSpeed(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    constexpr int kRuns = 20;
    constexpr int kCapFrames = 20 * 30 * 60 * 60;
    std::int64_t frames = 0;
    double wall = 0.0;
    for (auto _ : state) {
        Session session(1, "fair", true);
        const auto start = std::chrono::steady_clock::now();
        while (session.reporter->FinishedRuns() < kRuns && frames < kCapFrames) {
            session.platform->Step();
            ++frames;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["x_real_time"] = wall > 0.0 ? static_cast<double>(frames) * kFrame / wall : 0.0;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["us_per_frame"] = frames > 0 ? 1e6 * wall / static_cast<double>(frames) : 0.0;
}
BENCHMARK(PilotSpeed)->Iterations(1)->Unit(benchmark::kMillisecond);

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
