/*
 * Holds one process-wide set of fog and ambient values behind static accessors, and computes
 * linear fog from them. The setters store values unchecked, so FogAmount itself deals with a start
 * at or beyond the end.
 */
#include "platform/render/RenderSettings.h"

namespace engine {

namespace {
struct FogState {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
};

FogState& State() {
    static FogState state;
    return state;
}
}  // namespace

bool RenderSettings::fog() { return State().fog; }
void RenderSettings::SetFog(bool on) { State().fog = on; }
const Color& RenderSettings::fogColor() { return State().fogColor; }
void RenderSettings::SetFogColor(const Color& color) { State().fogColor = color; }
float RenderSettings::fogStartDistance() { return State().fogStart; }
void RenderSettings::SetFogStartDistance(float distance) { State().fogStart = distance; }
float RenderSettings::fogEndDistance() { return State().fogEnd; }
void RenderSettings::SetFogEndDistance(float distance) { State().fogEnd = distance; }
const Color& RenderSettings::ambientLight() { return State().ambient; }
void RenderSettings::SetAmbientLight(const Color& color) { State().ambient = color; }

float RenderSettings::FogAmount(float distance) {
    const FogState& s = State();
    if (!s.fog) return 0.0f;
    // An empty range would divide by zero and a reversed one would flip the ramp, so fog becomes a
    // step at the end distance.
    if (s.fogEnd <= s.fogStart) return distance >= s.fogEnd ? 1.0f : 0.0f;
    // With start 0 and end 300, distance 75 gives 0.25 and 450 is clamped to 1.
    return Clamp01((distance - s.fogStart) / (s.fogEnd - s.fogStart));
}

void RenderSettings::Reset() { State() = FogState{}; }

}  // namespace engine
