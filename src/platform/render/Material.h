#pragma once
// Material: how a renderer shades its mesh — a shader name, a colour and named float parameters
// ("_Fade"). Shared assets load from materials/<name>.json; a renderer that changes its material
// gets its own copy (see Renderer::material()).

#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Material {
public:
    static constexpr std::string_view StaticTypeName() { return "Material"; }

    explicit Material(std::string_view name = "Default", std::string_view shader = "Lit");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    // The renderer picks its program by this name ("Lit", "Unlit", "Sprite"…).
    const std::string& shader() const { return shader_; }
    void SetShader(std::string_view shader);

    const Color& color() const { return color_; }
    void SetColor(const Color& color);
    // Blended after the opaque pass (fading materials need it).
    bool transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

    // An unset parameter reads as 0.
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

    // Grows on every change, so a renderer can skip uploading an unchanged material.
    std::uint32_t version() const { return version_; }

    // Shared fallbacks for renderers without a material of their own.
    static const std::shared_ptr<Material>& DefaultLit();
    static const std::shared_ptr<Material>& DefaultSprite();

    // Loader of materials/<name>.json: {"shader": "Lit", "color": "#rrggbb", "transparent": false,
    // "floats": {"_Fade": 1}}. A missing file is no material; a bad field is logged and skipped.
    static std::shared_ptr<Material> Load(std::string_view name);
    static void Reflect();

private:
    std::string name_;
    std::string shader_;
    Color color_ = Color::White();
    bool transparent_ = false;
    std::vector<std::pair<std::string, float>> floats_;
    std::uint32_t version_ = 0;
};

}  // namespace engine
