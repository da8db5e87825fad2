// Tween stepping cost: 1,000 endless yoyo tweens (positions, scales and plain values) at 60 frames a
// second, with the heap allocations made per steady frame.

#include <benchmark/benchmark.h>

#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/tween/Tweens.h"
#include "support/AllocationCounter.h"

#include <array>
#include <vector>

using namespace engine;

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// A scene of objects, each with one endless tween; a third each move, scale and drive a value.
struct Scene {
    Scene() {
        tweens.Reserve(kTweens, 16);
        for (int i = 0; i < kTweens; ++i) {
            Transform& t = GameObject::Create("Tweened")->transform();
            t.SetLocalPosition({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
            const float seconds = 0.5f + static_cast<float>(i % 7) * 0.25f;
            switch (i % 3) {
                case 0: Tweens::LocalMoveBy(t, {0, 1, 0}, seconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo); break;
                case 1: Tweens::Scale(t, 1.2f, seconds).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); break;
                default: {
                    float& v = values[static_cast<std::size_t>(i)];
                    Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, seconds)
                        .SetLoops(-1, LoopType::Yoyo);
                    break;
                }
            }
        }
        engine.StepFrames(120, kFrame);  // warm: every tween has started and looped
    }

    Engine engine;
    TweenManager& tweens = engine.AddSystem<TweenManager>(SystemOrder::Tweens);
    std::array<float, kTweens> values{};
};

// The tween service's step alone.
void BM_TweenStep1000(benchmark::State& state) {
    Scene scene;
    const std::uint64_t before = TotalAllocations();
    for (auto _ : state) {
        scene.tweens.Update(kFrame, kFrame);
        benchmark::ClobberMemory();
    }
    const auto allocations = static_cast<double>(TotalAllocations() - before);
    state.counters["allocs/frame"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["tweens"] = static_cast<double>(scene.tweens.ActiveCount());
}
BENCHMARK(BM_TweenStep1000)->Unit(benchmark::kMicrosecond);

// A whole engine frame with the same tweens (the rest of the frame is nearly empty).
void BM_EngineFrameWith1000Tweens(benchmark::State& state) {
    Scene scene;
    const std::uint64_t before = TotalAllocations();
    for (auto _ : state) {
        scene.engine.Step(kFrame);
    }
    const auto allocations = static_cast<double>(TotalAllocations() - before);
    state.counters["allocs/frame"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineFrameWith1000Tweens)->Unit(benchmark::kMicrosecond);

// Ten short tweens made and finished every frame from the warm pool, with callbacks.
void BM_TweenChurn(benchmark::State& state) {
    Scene scene;
    Transform& t = GameObject::Create("Churned")->transform();
    int completed = 0;
    auto churn = [&] {
        for (int i = 0; i < 10; ++i) {
            Tweens::Move(t, {1, 2, 3}, kFrame * 3).OnComplete([&completed] { ++completed; });
        }
        scene.engine.Step(kFrame);
    };
    for (int i = 0; i < 10; ++i) churn();
    const std::uint64_t before = TotalAllocations();
    for (auto _ : state) churn();
    const auto allocations = static_cast<double>(TotalAllocations() - before);
    state.counters["allocs/frame"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

// Kill by target among the 1,000 running tweens: one tween made on an object and killed through it.
void BM_TweenKillTarget(benchmark::State& state) {
    Scene scene;
    Transform& t = GameObject::Create("Killed")->transform();
    int killed = 0;
    for (auto _ : state) {
        Tweens::LocalMoveBy(t, {0, 1, 0}, 1.0f);
        killed += Tweens::Kill(&t);
    }
    state.counters["killed/iter"] = benchmark::Counter(killed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweenKillTarget)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
