#pragma once
// Time: the engine's clocks — scaled game time, real time, the fixed physics step and the scale.

#include <cstdint>

namespace engine {

class Time {
public:
    // Inside a fixed step this is the fixed step, as the physics code expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static double fixedTime();
    static double realtimeSinceStartup();
    static std::uint64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static bool inFixedTimeStep();

    // The engine loop's view of the clocks.
    struct State {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1.0f;
        float maximumDeltaTime = 1.0f / 3.0f;
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        double realtime = 0.0;
        double fixedAccumulator = 0.0;
        std::uint64_t frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
    };
    static State& Mutable();
    static void Reset();
};

}  // namespace engine
