/*
 * Decides which material a renderer draws with, and puts off copying until a change needs it. The
 * own copy wins over the tint, and the tint over the shared material. A first colour change takes
 * a tint from MaterialTints; a later change, or a call to material(), turns what is drawn at that
 * moment into an own copy.
 */
#include "platform/render/Renderer.h"

#include "platform/object/FieldTraits.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/LODGroup.h"
#include "platform/render/detail/MaterialTints.h"

namespace engine {

const std::shared_ptr<Material>& Renderer::sharedMaterial() const { return shared_ ? shared_ : defaultMaterial(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = std::move(material);
    // Both outrank shared_ in drawMaterial(), so either one left in place would hide the new
    // material.
    instance_.reset();
    tint_.reset();
}

Material& Renderer::material() {
    if (!instance_) {
        // Copying what is drawn now carries a tint's colour over.
        instance_ = std::make_unique<Material>(drawMaterial());
        if (!tint_) instance_->SetName(sharedMaterial()->name() + " (Instance)");
        tint_.reset();
    }
    return *instance_;
}

const Material& Renderer::drawMaterial() const {
    if (instance_) return *instance_;
    return tint_ ? *tint_ : *sharedMaterial();
}

void Renderer::SetColor(const Color& color) {
    // Writing what is already there needs no copy.
    if (!instance_ && drawMaterial().color() == color) return;
    if (!instance_ && !tint_) {
        tint_ = detail::MaterialTints::Get(sharedMaterial(), color);
        return;
    }
    material().SetColor(color);
}

void Renderer::SetFloat(std::string_view name, float value) {
    // An equal value counts only when the material has the parameter; otherwise it is still
    // written.
    if (!instance_ && drawMaterial().HasFloat(name) && drawMaterial().GetFloat(name) == value) return;
    material().SetFloat(name, value);
}

int Renderer::layer() const { return gameObject().layer(); }

// "material" and "color" go through their setters, so loaded values follow the same copy rules as
// code.
void Renderer::Reflect() {
    TypeRegistry::Instance()
        .Register<Renderer>()
        .Property<std::shared_ptr<Material>>(
            "material", [](Renderer& r, std::shared_ptr<Material> m) { r.SetSharedMaterial(std::move(m)); })
        .Property<Color>("color", [](Renderer& r, Color c) { r.SetColor(c); })
        .Field("castShadows", &Renderer::castShadows_)
        .Field("receiveShadows", &Renderer::receiveShadows_);
}

}  // namespace engine
