// Physics benchmarks: 300 box trigger volumes along the track (z) with one kinematic body moving
// through them and a downward floor probe each fixed step — microseconds and heap allocations per
// step, for the physics work alone and for a whole engine frame around it.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/physics/Physics.h"

#include <vector>

namespace {

using namespace engine;

constexpr int kVolumes = 300;
constexpr int kPlatform = 8;
constexpr float kStep = 0.02f;
constexpr float kTrackLength = 150.0f;
constexpr float kRunnerSpeed = 12.0f;  // units per second, about the game's track speed

// Three lanes, a volume every half unit of track: coins, obstacles and platform tops.
void BuildTrack(Transform* parent = nullptr) {
    for (int i = 0; i < kVolumes; ++i) {
        GameObject* go = GameObject::Create("Volume", parent);
        go->SetLayer(kPlatform);
        go->transform().SetPosition({static_cast<float>(i % 3 - 1) * 2.0f, 0.0f, static_cast<float>(i) * 0.5f});
        auto* box = go->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({1.5f, 1.0f, 0.4f});
    }
}

Rigidbody* MakeRunner() {
    GameObject* go = GameObject::Create("Runner");
    go->transform().SetPosition({0.0f, 0.5f, 0.0f});
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({0.8f, 1.6f, 0.6f});
    auto* body = go->AddComponent<Rigidbody>();
    body->isKinematic = true;
    return body;
}

// One fixed step of the runner: probe the floor, move on (wrapping at the end of the track).
float RunnerStep(Rigidbody& body) {
    const Vector3 p = body.position();
    RaycastHit hit;
    float floor = 0.0f;
    if (Physics::Raycast({p.x, 5.0f, p.z}, {0.0f, -1.0f, 0.0f}, 20.0f, 1u << kPlatform, hit)) floor = hit.point.y;
    const float z = p.z + kRunnerSpeed * kStep;
    body.MovePosition({p.x, p.y, z > kTrackLength ? 0.0f : z});
    return floor;
}

class RunnerDriver : public Component {
    LANES_COMPONENT(RunnerDriver)
public:
    Rigidbody* body = nullptr;
    float floor = 0.0f;
    void FixedUpdate() override { floor = RunnerStep(*body); }
};

void Report(benchmark::State& state, std::uint64_t allocations) {
    const auto steps = static_cast<double>(state.iterations());
    state.counters["volumes"] = kVolumes;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
}

// The physics work of one step: the probe, the move, the world's step with its trigger pass.
void BM_PhysicsStep300Volumes(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>(SystemOrder::Physics);
    BuildTrack();
    Rigidbody* body = MakeRunner();
    for (int i = 0; i < 2000; ++i) {  // a lap and more: every buffer at its working size
        RunnerStep(*body);
        world.OnFixedStep();
    }
    const std::uint64_t before = TotalAllocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunnerStep(*body));
        world.OnFixedStep();
    }
    Report(state, TotalAllocations() - before);
    state.counters["pairs_now"] = world.triggerPairCount();
}
BENCHMARK(BM_PhysicsStep300Volumes)->Unit(benchmark::kMicrosecond);

// As the game runs it: the runner stays and the whole track (one parent) moves toward it, so every
// volume's placement changes every step.
void BM_PhysicsStepMovingTrack(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>(SystemOrder::Physics);
    GameObject* track = GameObject::Create("Track");
    BuildTrack(&track->transform());
    Rigidbody* body = MakeRunner();
    float z = 0.0f;
    auto step = [&] {
        z = z < -kTrackLength ? 0.0f : z - kRunnerSpeed * kStep;
        track->transform().SetPosition({0.0f, 0.0f, z});
        const Vector3 p = body->position();
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast({p.x, 5.0f, p.z}, {0, -1, 0}, 20.0f, 1u << kPlatform, hit));
        body->MovePosition(p);
        world.OnFixedStep();
    };
    for (int i = 0; i < 2000; ++i) step();
    const std::uint64_t before = TotalAllocations();
    for (auto _ : state) step();
    Report(state, TotalAllocations() - before);
}
BENCHMARK(BM_PhysicsStepMovingTrack)->Unit(benchmark::kMicrosecond);

// A whole engine frame holding exactly one fixed step, the runner driven from its FixedUpdate.
void BM_EngineFrameWithPhysics(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    engine.AddSystem<PhysicsWorld>(SystemOrder::Physics);
    BuildTrack();
    Rigidbody* body = MakeRunner();
    body->gameObject().AddComponent<RunnerDriver>()->body = body;
    engine.StepFrames(2000, kStep);
    const std::uint64_t before = TotalAllocations();
    for (auto _ : state) engine.Step(kStep);
    Report(state, TotalAllocations() - before);
}
BENCHMARK(BM_EngineFrameWithPhysics)->Unit(benchmark::kMicrosecond);

// Teardown: one volume of a long track leaves the world and comes back (a pooled item recycled),
// with one step after, so the cost of removal shows against the size of the world.
void BM_ColliderRemoveAdd(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>(SystemOrder::Physics);
    const auto volumes = static_cast<int>(state.range(0));
    std::vector<GameObject*> items;
    items.reserve(static_cast<std::size_t>(volumes));
    for (int i = 0; i < volumes; ++i) {
        GameObject* go = GameObject::Create("Volume");
        go->transform().SetPosition({0.0f, 0.0f, static_cast<float>(i) * 0.5f});
        go->AddComponent<BoxCollider>()->SetIsTrigger(true);
        items.push_back(go);
    }
    world.OnFixedStep();
    int next = 0;
    for (auto _ : state) {
        GameObject* go = items[static_cast<std::size_t>(next)];
        next = (next + 97) % volumes;
        go->SetActive(false);
        go->SetActive(true);
    }
    state.counters["volumes"] = volumes;
}
BENCHMARK(BM_ColliderRemoveAdd)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
