#pragma once
// Render: the render model — what there is to draw (meshes, sprites, shadows, lights, cameras)
// and the scene-wide look (fog, ambient light, global shader parameters, quality level).

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

// Registers the render components with their asset fields and the Material and Sprite loaders.
// Idempotent; the app calls it at start-up, tests in their fixture.
void RegisterRenderTypes();

// Fog, ambient light, global shader parameters and quality levels back to their defaults.
// A new RenderWorld does this itself.
void ResetRenderState();

}  // namespace engine
