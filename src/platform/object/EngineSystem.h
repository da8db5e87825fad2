#pragma once
// EngineSystem: a service (physics, tweens, input, rendering…) that the engine loop calls at its
// place in the frame order.

namespace engine {

// Where each service runs within a phase; lower first.
namespace SystemOrder {
constexpr int Input = 0;
constexpr int Scenes = 50;
constexpr int Physics = 100;
constexpr int Particles = 150;
constexpr int Tweens = 200;
constexpr int Animation = 300;
constexpr int Audio = 400;
constexpr int Camera = 500;
constexpr int UI = 600;
constexpr int Render = 700;
}  // namespace SystemOrder

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual void OnFrameBegin() {}      // input sampled, lifecycle events
    virtual void OnFixedStep() {}       // after the components' fixed step
    virtual void OnUpdate() {}          // after the frame update and the routines
    virtual void OnLateUpdate() {}      // after the components' after-update
    virtual void OnRender() {}          // skipped headless by systems that draw
    virtual void OnApplicationPause(bool /*paused*/) {}
};

}  // namespace engine
