/*
 * Registers the render types for reflection and loading, and puts the static render state back to
 * its defaults.
 */
#include "platform/render/Render.h"

#include "platform/resources/Resources.h"

namespace engine {

void RegisterRenderTypes() {
    Material::Reflect();
    Sprite::Reflect();
    // Comes before MeshRenderer and SpriteRenderer, which register as derived from it.
    Renderer::Reflect();
    MeshRenderer::Reflect();
    SpriteRenderer::Reflect();
    LODGroup::Reflect();
    BlobShadow::Reflect();
    Light::Reflect();
    Camera::Reflect();
    Resources::RegisterLoader<Material>(&Material::Load);
    Resources::RegisterLoader<Sprite>(&Sprite::Load);
}

void ResetRenderState() {
    RenderSettings::Reset();
    Shader::ResetGlobals();
    QualitySettings::Reset();
}

}  // namespace engine
