#pragma once
// Engine: owns the world, the clocks, the routines and the services, and runs one frame at a time
// in the engine's fixed frame order.

#include "platform/object/EngineSystem.h"
#include "platform/object/RoutineScheduler.h"
#include "platform/object/World.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    World& world() { return world_; }
    RoutineScheduler& routines() { return routines_; }

    // Services live as long as the engine and outlive every scene. Lower order runs first.
    template <class T, class... Args>
    T& AddSystem(int order, Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AddSystem(std::move(owned), order);
        return ref;
    }
    void AddSystem(std::unique_ptr<EngineSystem> system, int order);

    // One frame of `realDeltaSeconds` of wall time.
    void Step(float realDeltaSeconds);
    void StepFrames(int frames, float realDeltaSeconds);

    // Runs `fn` at the start of the next frame (scene loads finish there).
    void Post(std::function<void()> fn);

    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return applicationPaused_; }

    // Set by a renderer that draws; headless runs skip the render phase entirely.
    void SetRenderingEnabled(bool enabled) { rendering_ = enabled; }
    bool renderingEnabled() const { return rendering_; }

private:
    void RunFixedSteps();
    template <class Fn>
    void ForSystems(Fn&& fn);

    struct SystemEntry {
        std::unique_ptr<EngineSystem> system;
        int order = 0;
    };

    // NOTE: declared before world_ so that they outlive every object's last callback.
    std::vector<SystemEntry> systems_;
    RoutineScheduler routines_;
    World world_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> postedBatch_;
    bool applicationPaused_ = false;
    bool rendering_ = false;
};

}  // namespace engine
