// Peer workloads: the three scenes measured earlier in another engine (Godot 3.2; the README quotes
// its figures), built the same way here so the figures can stand side by side. Each iteration is one whole engine
// frame; the physics ones hold exactly one fixed step.
// - PeerTweens: 1,000 objects, each with a position tween (OutQuad, looping by restart).
// - PeerTriggers: 300 trigger boxes along z, one kinematic body moving through them and one
//   downward ray per step that ignores trigger volumes; `/moving` moves the whole track instead.
// - PeerSpin: the moving track with 40 coins that each spin their model and pick a sprite frame.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kTweens = 1000;
constexpr int kVolumes = 300;
constexpr int kCoins = 40;
constexpr int kSpinFrames = 64;
constexpr int kPlatform = 8;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr float kTrackLength = 150.0f;
constexpr float kSpeed = 12.0f;
constexpr int kWarmFrames = 600;

void Report(benchmark::State& state, std::uint64_t allocations) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

template <class Step>
void Measure(benchmark::State& state, Step&& step) {
    for (int i = 0; i < kWarmFrames; ++i) step();
    const std::uint64_t before = TotalAllocations();
    for (auto _ : state) step();
    Report(state, TotalAllocations() - before);
}

void PeerTweens(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    engine.AddSystem<TweenManager>(SystemOrder::Tweens).Reserve(kTweens, 16);
    for (int i = 0; i < kTweens; ++i) {
        Transform& t = GameObject::Create("Tweened")->transform();
        const Vector3 from(static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40));
        t.SetLocalPosition(from);
        Tweens::Move(t, from + Vector3(0.0f, 2.0f, 0.0f), 1.0f + static_cast<float>(i % 5) * 0.25f)
            .SetEase(Ease::OutQuad)
            .SetLoops(-1, LoopType::Restart);
    }
    Measure(state, [&] { engine.Step(kFrame); });
}
BENCHMARK(PeerTweens)->Unit(benchmark::kMicrosecond);

// The runner's side: a kinematic box with a floor probe that sees only solid volumes.
class Runner : public Component {
    LANES_COMPONENT(Runner)
public:
    bool movesItself = true;
    float floor = 0.0f;
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        const Vector3 p = body->position();
        RaycastHit hit;
        if (Physics::Raycast({p.x, 5.0f, p.z}, {0.0f, -1.0f, 0.0f}, 20.0f, ~0u, hit, QueryTriggerInteraction::Ignore)) {
            floor = hit.point.y;
        }
        const float z = movesItself ? (p.z > kTrackLength ? 0.0f : p.z + kSpeed * kStep) : p.z;
        body->MovePosition({p.x, p.y, z});
    }
};

// The track's side: moves its whole parent toward the runner when asked.
class TrackMover : public Component {
    LANES_COMPONENT(TrackMover)
public:
    void FixedUpdate() override {
        Transform& t = transform();
        const float z = t.localPosition().z < -kTrackLength ? 0.0f : t.localPosition().z - kSpeed * kStep;
        t.SetLocalPosition({0.0f, 0.0f, z});
    }
};

// A coin: spins its model a turn a second and shows the sprite frame of its angle.
class SpinningCoin : public Component {
    LANES_COMPONENT(SpinningCoin)
public:
    Transform* model = nullptr;
    SpriteRenderer* billboard = nullptr;
    const std::vector<std::shared_ptr<Sprite>>* frames = nullptr;
    float turn = 0.0f;
    void Update() override {
        turn += Time::deltaTime();
        turn -= std::floor(turn);
        model->SetLocalRotation(EulerDegrees({0.0f, turn * 360.0f, 0.0f}));
        billboard->SetSprite((*frames)[static_cast<size_t>(turn * kSpinFrames) % kSpinFrames]);
    }
};

struct TriggerScene {
    explicit TriggerScene(bool trackMoves) {
        engine.AddSystem<PhysicsWorld>(SystemOrder::Physics);
        track = GameObject::Create("Track");
        if (trackMoves) track->AddComponent<TrackMover>();
        GameObject* floor = GameObject::Create("Floor", &track->transform());
        floor->SetLayer(kPlatform);
        floor->transform().SetLocalPosition({0.0f, -0.5f, kTrackLength * 0.5f});
        floor->AddComponent<BoxCollider>()->SetSize({6.0f, 0.2f, kTrackLength * 2.0f});
        for (int i = 0; i < kVolumes; ++i) {
            GameObject* go = GameObject::Create("Volume", &track->transform());
            go->SetLayer(kPlatform);
            go->transform().SetLocalPosition({static_cast<float>(i % 3 - 1) * 2.0f, 0.0f, static_cast<float>(i) * 0.5f});
            auto* box = go->AddComponent<BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize({1.5f, 1.0f, 0.4f});
        }
        GameObject* runner = GameObject::Create("Runner");
        runner->transform().SetPosition({0.0f, 0.5f, 0.0f});
        auto* box = runner->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({0.8f, 1.6f, 0.6f});
        runner->AddComponent<Rigidbody>()->isKinematic = true;
        runner->AddComponent<Runner>()->movesItself = !trackMoves;
    }

    void AddCoins() {
        for (int f = 0; f < kSpinFrames; ++f) frames.push_back(std::make_shared<Sprite>("Coin" + std::to_string(f), Vector2(1.0f)));
        for (int i = 0; i < kCoins; ++i) {
            GameObject* coin = GameObject::Create("Coin", &track->transform());
            coin->transform().SetLocalPosition({static_cast<float>(i % 3 - 1) * 2.0f, 1.0f, static_cast<float>(i) * 3.0f});
            auto* volume = coin->AddComponent<SphereCollider>();
            volume->SetIsTrigger(true);
            GameObject* model = GameObject::Create("Model", &coin->transform());
            auto* spin = coin->AddComponent<SpinningCoin>();
            spin->model = &model->transform();
            spin->billboard = model->AddComponent<SpriteRenderer>();
            spin->frames = &frames;
            spin->turn = static_cast<float>(i) / kCoins;
        }
    }

    Engine engine;
    GameObject* track = nullptr;
    std::vector<std::shared_ptr<Sprite>> frames;
};

void PeerTriggers(benchmark::State& state, bool trackMoves) {
    Log::SetConsoleEnabled(false);
    TriggerScene scene(trackMoves);
    Measure(state, [&] { scene.engine.Step(kStep); });
}
BENCHMARK_CAPTURE(PeerTriggers, body_moves, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PeerTriggers, track_moves, true)->Unit(benchmark::kMicrosecond);

void PeerSpin(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    TriggerScene scene(true);
    scene.AddCoins();
    Measure(state, [&] { scene.engine.Step(kStep); });
}
BENCHMARK(PeerSpin)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
