/*
 * Runs the frame loop over one world, its routines and an ordered list of systems. Step advances
 * the clocks, runs the posted work, takes the world and the systems through the fixed, update,
 * late and render phases, and flushes destroyed objects last. A single global pointer, set by the
 * constructor and cleared by the destructor, is what Current hands out, so Current may be called
 * only while an engine exists.
 */
#include "platform/object/Engine.h"

#include "platform/core/Log.h"
#include "platform/object/Time.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {
Engine* g_engine = nullptr;
constexpr int kMaxFixedStepsPerFrame = 64;
}  // namespace

Engine::Engine() {
    if (g_engine) {
        Log::Error("a second engine was created while one is running; only one may exist");
        std::abort();
    }
    g_engine = this;
    Time::Reset();
    posted_.reserve(16);
    postedBatch_.reserve(16);
}

Engine::~Engine() {
    // Objects go first, while the services they unregister from still exist.
    world_.UnloadAll();
    while (!systems_.empty()) systems_.pop_back();
    // Cleared only after the teardown above, so callbacks that run during it can still reach the
    // engine through Current.
    g_engine = nullptr;
}

Engine& Engine::Current() {
    if (!g_engine) {
        Log::Error("no engine is running: create an engine::Engine first");
        std::abort();
    }
    return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

void Engine::AddSystem(std::unique_ptr<EngineSystem> system, int order) {
    // Finds the first entry with a greater order, so systems of equal order keep the sequence in
    // which they were added.
    auto at = std::upper_bound(systems_.begin(), systems_.end(), order,
                               [](int o, const SystemEntry& e) { return o < e.order; });
    systems_.insert(at, SystemEntry{std::move(system), order});
}

template <class Fn>
void Engine::ForSystems(Fn&& fn) {
    for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i].system);
}

void Engine::Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

void Engine::Step(float realDelta) {
    Time::State& t = Time::Mutable();
    if (realDelta < 0.0f) realDelta = 0.0f;
    ++t.frameCount;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    t.realtime += realDelta;
    // Only game time is capped and scaled: with a maximum of 0.1 and a scale of 0.5, a frame of
    // 0.4 s adds 0.05 to time but 0.4 to unscaledTime.
    t.deltaTime = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    // Work posted by a running function lands in the other list and waits for the next frame, so
    // the loop never sees its list grow.
    std::swap(posted_, postedBatch_);
    for (auto& fn : postedBatch_) fn();
    postedBatch_.clear();

    ForSystems([](EngineSystem& s) { s.OnFrameBegin(); });
    world_.RunStarts();
    RunFixedSteps();
    world_.RunStarts();
    world_.RunUpdate();
    routines_.Tick();
    ForSystems([](EngineSystem& s) { s.OnUpdate(); });
    world_.RunLateUpdate();
    ForSystems([](EngineSystem& s) { s.OnLateUpdate(); });
    if (rendering_) ForSystems([](EngineSystem& s) { s.OnRender(); });
    routines_.TickEndOfFrame();
    world_.FlushDestroyed(t.time);
}

void Engine::RunFixedSteps() {
    Time::State& t = Time::Mutable();
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    // The small tolerance keeps rounding from delaying a step that is due. With a fixed step of
    // 0.02, an accumulator of 0.05 gives two steps and carries 0.01 over.
    while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        world_.RunFixedUpdate();
        ForSystems([](EngineSystem& s) { s.OnFixedStep(); });
        t.inFixedStep = false;
        t.fixedAccumulator -= t.fixedDeltaTime;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) t.fixedAccumulator = 0.0;  // a hitch; do not spiral
}

void Engine::StepFrames(int frames, float realDelta) {
    for (int i = 0; i < frames; ++i) Step(realDelta);
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    ForSystems([paused](EngineSystem& s) { s.OnApplicationPause(paused); });
    world_.BroadcastApplicationPause(paused);
}

}  // namespace engine
