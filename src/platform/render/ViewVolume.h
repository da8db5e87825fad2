#pragma once
// ViewVolume: what one camera sees, for leaving out of a frame the pieces it cannot show. Takes the
// world bend ("_QOffset") into account, so a piece bent into view is kept.

#include "platform/core/Math.h"

namespace engine {

class ViewVolume {
public:
    ViewVolume() = default;
    // `view` and `projection` as the camera hands them to GL; `bend` is "_QOffset"'s x and y.
    ViewVolume(const Matrix4& view, const Matrix4& projection, const Vector2& bend);

    // False only when no point of the sphere (world space) can land on screen; `bent` for what the
    // world bend moves (everything but the sky).
    bool Sees(const Vector3& center, float radius, bool bent = true) const;
    // The same for a mesh-space sphere placed by `model`.
    bool Sees(const Matrix4& model, const Vector3& center, float radius, bool bent = true) const;

    // How big the sphere looks: its radius as a fraction of half the view's height (1 fills it;
    // a sphere round the camera counts as filling it).
    float ScreenRadius(const Vector3& center, float radius) const;
    float ScreenRadius(const Matrix4& model, const Vector3& center, float radius) const;

    // The most `model` stretches any direction: a mesh-space radius times this bounds the piece.
    static float LargestScale(const Matrix4& model);

    // How far the bend moves a point `depth` ahead of the camera, in view space.
    Vector2 BendAt(float depth) const;

private:
    Matrix4 view_{1.0f};
    Matrix4 projection_{1.0f};
    Vector2 bend_{0.0f, 0.0f};
};

}  // namespace engine
