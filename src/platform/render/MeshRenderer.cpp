/*
 * Chooses between a custom mesh and the generated primitive, and keeps the component listed in the
 * RenderWorld while it is enabled.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/object/FieldTraits.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

namespace engine {

void MeshRenderer::SetPrimitive(PrimitiveType type) {
    primitive_ = type;
    // mesh() prefers custom_, so a custom mesh left in place would hide the new primitive.
    custom_.reset();
}

const std::shared_ptr<const Mesh>& MeshRenderer::mesh() const {
    return custom_ ? custom_ : Mesh::Primitive(primitive_);
}

void MeshRenderer::OnEnable() {
    if (auto* world = RenderWorld::Instance()) world->Add(this);
}

void MeshRenderer::OnDisable() {
    if (auto* world = RenderWorld::Instance()) world->Remove(this);
}

void MeshRenderer::Reflect() {
    TypeRegistry::Instance().RegisterDerived<MeshRenderer, Renderer>().Field("mesh", &MeshRenderer::primitive_);
}

}  // namespace engine
