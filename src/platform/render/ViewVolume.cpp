#include "platform/render/ViewVolume.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
// NOTE: the bend's scale, as the world shader applies it: (depth / 100)².
constexpr float kBendPerDepth = 0.01f;
}  // namespace

float ViewVolume::LargestScale(const Matrix4& model) {
    return std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
}

ViewVolume::ViewVolume(const Matrix4& view, const Matrix4& projection, const Vector2& bend)
    : view_(view), projection_(projection), bend_(bend) {}

Vector2 ViewVolume::BendAt(float depth) const {
    const float d = std::max(depth, 0.0f) * kBendPerDepth;
    return bend_ * (d * d);
}

bool ViewVolume::Sees(const Vector3& center, float radius, bool bent) const {
    const Vector3 c(view_ * Vector4(center, 1.0f));
    // A box round the sphere in view space (looking down −z), widened by the bend over its depths:
    // the bend grows with depth, so its extremes are at the box's near and far faces.
    Vector3 low = c - Vector3(radius);
    Vector3 high = c + Vector3(radius);
    if (bent) {
        const Vector2 nearShift = BendAt(-high.z);
        const Vector2 farShift = BendAt(-low.z);
        low.x += std::min(nearShift.x, farShift.x);
        high.x += std::max(nearShift.x, farShift.x);
        low.y += std::min(nearShift.y, farShift.y);
        high.y += std::max(nearShift.y, farShift.y);
    }
    std::array<Vector4, 8> clip{};
    for (int i = 0; i < 8; ++i) {
        const Vector4 corner((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z, 1.0f);
        clip[static_cast<std::size_t>(i)] = projection_ * corner;
    }
    // Out when every corner is beyond the same one of the six clip planes.
    for (int axis = 0; axis < 3; ++axis) {
        bool allAbove = true;
        bool allBelow = true;
        for (const Vector4& p : clip) {
            allAbove = allAbove && p[axis] > p.w;
            allBelow = allBelow && p[axis] < -p.w;
        }
        if (allAbove || allBelow) return false;
    }
    return true;
}

float ViewVolume::ScreenRadius(const Vector3& center, float radius) const {
    // NOTE: projection[3][3] is 1 for an orthographic view and 0 for a perspective one.
    const float yScale = projection_[1][1];
    if (projection_[3][3] != 0.0f) return radius * yScale;
    const float depth = -(view_ * Vector4(center, 1.0f)).z;
    if (depth <= radius) return 1.0f;
    return radius * yScale / depth;
}

bool ViewVolume::Sees(const Matrix4& model, const Vector3& center, float radius, bool bent) const {
    return Sees(Vector3(model * Vector4(center, 1.0f)), radius * LargestScale(model), bent);
}

float ViewVolume::ScreenRadius(const Matrix4& model, const Vector3& center, float radius) const {
    return ScreenRadius(Vector3(model * Vector4(center, 1.0f)), radius * LargestScale(model));
}

}  // namespace engine
