#pragma once
// FloatParameterTarget: anything with named float parameters a tween may drive (a renderer's
// material parameters such as "_Fade"). Watched like a ColorTarget when it is an engine Object.

#include <string_view>

namespace engine {

class FloatParameterTarget {
public:
    virtual ~FloatParameterTarget() = default;
    virtual float GetTweenFloat(std::string_view name) const = 0;
    virtual void SetTweenFloat(std::string_view name, float value) = 0;
};

}  // namespace engine
