/*
 * Keeps the clocks and their settings in one file-local state that the accessors read. Code that
 * holds Mutable writes that state directly, past the limits the setters apply. While inFixedStep
 * is set, time and deltaTime answer from the fixed clock; the unscaled readings do not switch.
 */
#include "platform/object/Time.h"

#include "platform/core/Log.h"

namespace engine {

namespace {
Time::State g_state;
constexpr float kMinFixedDelta = 0.0001f;
}  // namespace

Time::State& Time::Mutable() { return g_state; }
// Assigns defaults over the same object, so references from Mutable stay valid.
void Time::Reset() { g_state = State{}; }

float Time::deltaTime() { return g_state.inFixedStep ? g_state.fixedDeltaTime : g_state.deltaTime; }
float Time::unscaledDeltaTime() { return g_state.unscaledDeltaTime; }
float Time::fixedDeltaTime() { return g_state.fixedDeltaTime; }

void Time::SetFixedDeltaTime(float seconds) {
    // A zero step would make the fixed loop spin for ever.
    g_state.fixedDeltaTime = seconds < kMinFixedDelta ? kMinFixedDelta : seconds;
}

float Time::timeScale() { return g_state.timeScale; }

// Zero is allowed and negatives end up there.
void Time::SetTimeScale(float scale) {
    if (scale < 0.0f) {
        Log::Warning("time scale {} is negative; using 0", scale);
        scale = 0.0f;
    }
    g_state.timeScale = scale;
}

double Time::time() { return g_state.inFixedStep ? g_state.fixedTime : g_state.time; }
double Time::unscaledTime() { return g_state.unscaledTime; }
double Time::fixedTime() { return g_state.fixedTime; }
double Time::realtimeSinceStartup() { return g_state.realtime; }
std::uint64_t Time::frameCount() { return g_state.frameCount; }
int Time::targetFrameRate() { return g_state.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { g_state.targetFrameRate = fps; }
float Time::maximumDeltaTime() { return g_state.maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { g_state.maximumDeltaTime = seconds; }
bool Time::inFixedTimeStep() { return g_state.inFixedStep; }

}  // namespace engine
