#include "platform/render/RoundDetail.h"

#include <algorithm>

namespace engine {

namespace {
// NOTE: half a phone's view height, in pixels, as the other screen-size limits count it.
constexpr float kHalfHeightPixels = 500.0f;
// An outline of n segments round a circle of radius r falls r·(1 − cos(π/n)) inside it at most:
// 12 segments 0.034·r, 8 segments 0.076·r. Each level is used while that stays under this.
constexpr float kOutlineErrorPixels = 0.75f;
constexpr float kHalfBelow = kOutlineErrorPixels / 0.034f / kHalfHeightPixels;
constexpr float kThirdBelow = kOutlineErrorPixels / 0.076f / kHalfHeightPixels;
}  // namespace

float RoundDetail::RoundRadius(PrimitiveType type, const Matrix4& model) {
    const float x = glm::length(Vector3(model[0]));
    const float z = glm::length(Vector3(model[2]));
    // NOTE: every round primitive is 1 across in x and z; the sphere and the dome are round in y too.
    const bool roundInY = type == PrimitiveType::Sphere || type == PrimitiveType::Dome;
    const float across = roundInY ? std::max({x, glm::length(Vector3(model[1])), z}) : std::max(x, z);
    return 0.5f * across;
}

int RoundDetail::LevelFor(float onScreen) {
    if (onScreen < kThirdBelow) return 2;
    if (onScreen < kHalfBelow) return 1;
    return 0;
}

}  // namespace engine
