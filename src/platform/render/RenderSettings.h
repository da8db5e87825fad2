#pragma once
// RenderSettings: the scene-wide look — linear distance fog and the ambient light colour.

#include "platform/core/Math.h"

namespace engine {

class RenderSettings {
public:
    static bool fog();
    static void SetFog(bool on);
    static const Color& fogColor();
    static void SetFogColor(const Color& color);
    // Linear fog: none nearer than the start, full at the end distance.
    static float fogStartDistance();
    static void SetFogStartDistance(float distance);
    static float fogEndDistance();
    static void SetFogEndDistance(float distance);
    static const Color& ambientLight();
    static void SetAmbientLight(const Color& color);

    // Fog factor (0 clear … 1 fully fogged) at `distance`, as the shaders compute it.
    static float FogAmount(float distance);

    // Back to the defaults: fog off, grey fog 0..300, ambient (0.2, 0.2, 0.2).
    static void Reset();
};

}  // namespace engine
