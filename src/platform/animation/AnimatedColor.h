#pragma once
// AnimatedColor: a component whose colour clips may animate (images, labels, renderers).

#include "platform/core/Math.h"

namespace engine {

// NOTE: header-only on purpose: modules that do not link the animation library implement it too.
class AnimatedColor {
public:
    virtual ~AnimatedColor() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

}  // namespace engine
