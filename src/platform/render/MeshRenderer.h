#pragma once
// MeshRenderer: draws a mesh (a generated primitive unless code sets one) with its material.

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

#include <memory>

namespace engine {

class MeshRenderer final : public Renderer {
    LANES_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;

    PrimitiveType primitive() const { return primitive_; }
    void SetPrimitive(PrimitiveType type);
    // The geometry to draw: the primitive's shared mesh, or the one set with SetMesh.
    const std::shared_ptr<const Mesh>& mesh() const;
    void SetMesh(std::shared_ptr<const Mesh> mesh) { custom_ = std::move(mesh); }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect();

private:
    PrimitiveType primitive_ = PrimitiveType::Box;
    std::shared_ptr<const Mesh> custom_;
};

}  // namespace engine
