#pragma once
// AnimatedProperties: a component that lets clips drive named float properties
// ("anchoredPosition.x", "fillAmount", "_Fade"...).

#include <string_view>

namespace engine {

// NOTE: header-only on purpose: modules that do not link the animation library implement it too.
class AnimatedProperties {
public:
    virtual ~AnimatedProperties() = default;
    // Returns false when the component has no such property (the clip's binding is then dropped).
    virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
    // Optional: the current value, so that a controller can restore it and pick this component
    // among several. Returns false when not answered.
    virtual bool GetAnimatedFloat(std::string_view /*property*/, float& /*value*/) const { return false; }
};

}  // namespace engine
