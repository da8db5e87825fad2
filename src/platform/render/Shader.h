#pragma once
// Shader: global shader parameters every material sees ("_QOffset" bends the world).

#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Shader {
public:
    static void SetGlobalFloat(std::string_view name, float value);
    // An unset parameter reads as 0.
    static float GetGlobalFloat(std::string_view name);
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    static Vector4 GetGlobalVector(std::string_view name);

    // For the renderer to upload each frame.
    static const std::vector<std::pair<std::string, float>>& globalFloats();
    static const std::vector<std::pair<std::string, Vector4>>& globalVectors();

    static void ResetGlobals();
};

}  // namespace engine
