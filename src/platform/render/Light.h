#pragma once
// Light: a directional light (shines along its object's forward axis) or a point light with a
// range; it lights only the layers in its culling mask.

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/EnumTraits.h"

#include <cstdint>

namespace engine {

enum class LightType { Directional, Point };

class Light final : public Component {
    LANES_COMPONENT(Light)
public:
    Light() = default;
    bool ReceivesUpdates() const override { return false; }

    LightType type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    // Point lights only: how far the light reaches, in world units.
    float range() const { return range_; }
    void SetRange(float range) { range_ = range; }
    // Bit n set lights layer n.
    std::uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    bool Lights(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask_ >> layer) & 1u) != 0; }
    bool castsShadows() const { return shadows_; }
    void SetCastsShadows(bool on) { shadows_ = on; }

    // Directional lights: the way the light travels, in world space.
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect();

private:
    LightType type_ = LightType::Directional;
    Color color_ = Color::White();
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    bool shadows_ = false;
};

}  // namespace engine

LANES_ENUM_NAMES(engine::LightType, {"Directional", engine::LightType::Directional},
                 {"Point", engine::LightType::Point});
