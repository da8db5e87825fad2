#pragma once
// RoundDetail: how many segments a round primitive needs to look round at the size it is seen.

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace engine {

class RoundDetail {
public:
    // The radius of the primitive's round outline once `model` places it, in world units: the
    // tube of a cylinder, capsule or cone rather than its length; the largest for an oval.
    static float RoundRadius(PrimitiveType type, const Matrix4& model);
    // The level of detail (0 the full form, up to kPrimitiveDetails − 1) for a round outline whose
    // radius on screen is `onScreen`, a fraction of half the view's height: the coarsest whose
    // outline stays within about three quarters of a pixel of a true circle on a phone.
    static int LevelFor(float onScreen);
};

}  // namespace engine
