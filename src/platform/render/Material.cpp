/*
 * Holds shading settings, counts their changes and builds materials from JSON assets. The setters
 * for shader, colour, transparency and floats raise version_, which lets a reader notice a change
 * by comparing numbers. Load() fills the reflected fields through the TypeRegistry, adds the
 * floats by hand, then resets the count.
 */
#include "platform/render/Material.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"

namespace engine {

Material::Material(std::string_view name, std::string_view shader) : name_(name), shader_(shader) {}

void Material::SetShader(std::string_view shader) {
    shader_ = shader;
    ++version_;
}

void Material::SetColor(const Color& color) {
    color_ = color;
    ++version_;
}

void Material::SetTransparent(bool transparent) {
    transparent_ = transparent;
    ++version_;
}

// A linear search by exact name. A result of 0 may mean unset or set to 0; HasFloat() tells them
// apart.
float Material::GetFloat(std::string_view name) const {
    for (const auto& [n, v] : floats_) {
        if (n == name) return v;
    }
    return 0.0f;
}

bool Material::HasFloat(std::string_view name) const {
    for (const auto& [n, v] : floats_) {
        if (n == name) return true;
    }
    return false;
}

void Material::SetFloat(std::string_view name, float value) {
    // Counts the call even when the value stays the same. Names stay unique because an existing
    // entry is overwritten before anything is appended.
    ++version_;
    for (auto& [n, v] : floats_) {
        if (n == name) {
            v = value;
            return;
        }
    }
    floats_.emplace_back(std::string(name), value);
}

// One object for the whole process, built on first call. It is not const, so changing it changes
// every renderer that shares it.
const std::shared_ptr<Material>& Material::DefaultLit() {
    static const std::shared_ptr<Material> lit = std::make_shared<Material>("Default", "Lit");
    return lit;
}

const std::shared_ptr<Material>& Material::DefaultSprite() {
    static const std::shared_ptr<Material> sprite = [] {
        auto m = std::make_shared<Material>("Sprite", "Sprite");
        m->SetTransparent(true);
        return m;
    }();
    return sprite;
}

void Material::Reflect() {
    TypeRegistry::Instance()
        .Register<Material>()
        .Field("shader", &Material::shader_)
        .Field("color", &Material::color_)
        .Field("transparent", &Material::transparent_);
}

std::shared_ptr<Material> Material::Load(std::string_view name) {
    const std::string file = "materials/" + std::string(name) + ".json";
    // Checked before loading so that an absent file returns null without the error logged below
    // for content that is not a JSON object.
    if (!Resources::Locate("materials", name, ".json")) return nullptr;
    const auto asset = Resources::LoadJson("materials", name);
    const std::optional<nlohmann::json> json = asset ? std::optional<nlohmann::json>(asset->json) : std::nullopt;
    if (!json || !json->is_object()) {
        Log::Error("{}: expected a JSON object with \"shader\", \"color\" and \"floats\"; using no material", file);
        return nullptr;
    }
    // Starts from the constructor's defaults, so a file that leaves out "shader" gets "Lit".
    auto material = std::make_shared<Material>(name);
    // The type must be registered before the next lines, which dereference what Find() returns.
    if (!TypeRegistry::Instance().Find<Material>()) Reflect();
    FieldContext ctx(file);
    // "floats" is not a registered field, so it is named here separately and read below.
    TypeRegistry::ReadFields(*TypeRegistry::Instance().Find<Material>(), material.get(), *json, ctx, name, {"floats"});
    if (const auto it = json->find("floats"); it != json->end()) {
        if (!it->is_object()) {
            Log::Error("{}: \"floats\" must be an object of names to numbers, as {{\"_Fade\": 1}}", file);
        } else {
            for (const auto& [key, value] : it->items()) {
                // Each entry stands alone: one that is not a number is logged and the others still
                // load.
                if (value.is_number()) {
                    material->SetFloat(key, value.get<float>());
                } else {
                    Log::Error("{}: floats.{} must be a number, got {}; parameter left unset", file, key, JsonExcerpt(value));
                }
            }
        }
    }
    // SetFloat() raised the count once per parameter, so a file with two floats would start at 2;
    // the reset makes a loaded material start at 0 like a newly constructed one.
    material->version_ = 0;
    return material;
}

}  // namespace engine
