#pragma once
// Camera: a perspective (or orthographic) view from its object along the forward axis, drawing
// the layers of its culling mask; cameras draw in order of depth, lowest first.

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/EnumTraits.h"

#include <cstdint>

namespace engine {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

class Camera final : public Component {
    LANES_COMPONENT(Camera)
public:
    Camera() = default;
    bool ReceivesUpdates() const override { return false; }

    // The first live camera on an object tagged "MainCamera"; none when there is no such camera.
    static Camera* main();

    // Vertical field of view in degrees.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    // Half the view's height in world units, for orthographic cameras.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    const Color& backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& color) { background_ = color; }
    std::uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    bool Draws(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask_ >> layer) & 1u) != 0; }
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    // NOTE: the world is left-handed (z forward); these matrices map it into GL's right-handed
    // view space (looking down −z) with a z flip, so GL projection conventions apply unchanged.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    // x and y in 0..1 across the view (origin bottom-left), z the distance in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world, float aspect) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect();

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color background_{0.19f, 0.3f, 0.47f, 1.0f};
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    float depth_ = 0.0f;
};

}  // namespace engine

LANES_ENUM_NAMES(engine::CameraClearFlags, {"SolidColor", engine::CameraClearFlags::SolidColor},
                 {"DepthOnly", engine::CameraClearFlags::DepthOnly}, {"Nothing", engine::CameraClearFlags::Nothing});
