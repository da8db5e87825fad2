// Object-model benchmarks: building and destroying a 200-object prefab, cloning a live object, and
// stepping frames of 500 updating components (time per component, heap allocations per frame).

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/scene/SceneTypes.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// Moves its object a little every frame, as most behaviours of the game do.
class Mover : public Component {
    LANES_COMPONENT(Mover)
public:
    float speed = 1.0f;
    Ref<Transform> anchor;
    void Update() override {
        Transform& t = transform();
        t.SetLocalPosition(t.localPosition() + Vector3(0.0f, 0.0f, speed * Time::deltaTime()));
    }
};

// A data-only component, as renderers and volumes are.
class Tint : public Component {
    LANES_COMPONENT(Tint)
public:
    bool ReceivesUpdates() const override { return false; }
    Color color;
};

void RegisterBenchTypes() {
    RegisterSceneTypes();
    TypeRegistry::Instance().Register<Mover>().Field("speed", &Mover::speed).Field("anchor", &Mover::anchor);
    TypeRegistry::Instance().Register<Tint>().Field("color", &Tint::color);
}

// Root + "Anchor" + 9 branches of 21 leaves = 200 objects; every leaf carries a Mover (with a
// reference to be resolved) and a Tint.
std::shared_ptr<Prefab> MakeTree200() {
    nlohmann::json root = {{"name", "Tree"}, {"children", nlohmann::json::array()}};
    root["children"].push_back({{"name", "Anchor"}});
    for (int b = 0; b < 9; ++b) {
        nlohmann::json branch = {{"name", fmt::format("Branch{}", b)},
                                 {"position", {b, 0, 0}},
                                 {"children", nlohmann::json::array()}};
        for (int l = 0; l < 21; ++l) {
            branch["children"].push_back(
                {{"name", fmt::format("Leaf{}", l)},
                 {"position", {0, l, 0}},
                 {"components",
                  {{{"type", "Mover"}, {"speed", 1.0 + l}, {"anchor", "Anchor"}},
                   {{"type", "Tint"}, {"color", "#ff8800"}}}}});
        }
        root["children"].push_back(std::move(branch));
    }
    return Prefab::FromJson("Tree200", root);
}

std::shared_ptr<Prefab> MakeMovers(int count) {
    nlohmann::json root = {{"name", "Movers"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < count; ++i) {
        root["children"].push_back({{"name", fmt::format("M{}", i)}, {"components", {{{"type", "Mover"}}}}});
    }
    return Prefab::FromJson("Movers", root);
}

void BM_InstantiateDestroy200(benchmark::State& state) {
    RegisterBenchTypes();
    Engine engine;
    const auto prefab = MakeTree200();
    const std::uint64_t before = TotalAllocations();
    for (auto _ : state) {
        GameObject* tree = Instantiate(*prefab);
        benchmark::DoNotOptimize(tree);
        Object::DestroyImmediate(tree);
        engine.Step(0.0f);  // as in the game, a frame passes between builds
    }
    const std::uint64_t allocations = TotalAllocations() - before;
    state.counters["objects"] = 200;
    state.counters["allocs_per_instantiate"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InstantiateDestroy200)->Unit(benchmark::kMicrosecond);

void BM_CloneLiveAndDestroy200(benchmark::State& state) {
    RegisterBenchTypes();
    Engine engine;
    GameObject* original = Instantiate(*MakeTree200());
    for (auto _ : state) {
        GameObject* clone = Instantiate(*original);
        benchmark::DoNotOptimize(clone);
        Object::DestroyImmediate(clone);
        engine.Step(0.0f);
    }
    state.counters["objects"] = 200;
}
BENCHMARK(BM_CloneLiveAndDestroy200)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrames500Components(benchmark::State& state) {
    RegisterBenchTypes();
    constexpr int kComponents = 500;
    Engine engine;
    Instantiate(*MakeMovers(kComponents));
    engine.StepFrames(10, kFrame);  // Start passes and first-frame growth out of the way
    const std::uint64_t before = TotalAllocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.Step(kFrame);
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    const std::uint64_t allocations = TotalAllocations() - before;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["components"] = kComponents;
    // Whole-frame time divided by the components updated (their FixedUpdate and LateUpdate calls included).
    state.counters["ns_per_component_update"] = elapsed.count() / (frames * kComponents);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_SteadyFrames500Components)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
