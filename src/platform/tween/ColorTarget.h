#pragma once
// ColorTarget: anything whose colour a tween may drive (renderers, UI graphics, lights). A target
// that is also an engine Object is watched: its tweens die silently when it is destroyed.

#include "platform/core/Math.h"

namespace engine {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color GetTweenColor() const = 0;
    virtual void SetTweenColor(const Color& color) = 0;
};

}  // namespace engine
