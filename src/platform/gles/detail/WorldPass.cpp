#include "platform/gles/detail/WorldPass.h"

#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/particles/ParticleManager.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/RoundDetail.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <cstring>

namespace engine::detail {

namespace {

// A unit square lying flat (x/z) and facing up, uvs over it, for the shadow discs.
std::shared_ptr<const Mesh> MakeShadowMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    mesh->normals.assign(4, Vector3(0, 1, 0));
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

// Boxes smaller on screen than this (a radius of about 25 pixels on a phone) go into the
// box batch rather than each being an instance. NOTE: a larger limit sets up fewer instances but
// the batch's buffers grow with it, and resident memory has no room.
constexpr float kBatchBelow = 0.05f;
// Pieces smaller than this (about a pixel and a half across a phone's half height) are left out:
// under the fog they add nothing a player can see, and their vertices still cost a frame.
constexpr float kUnseenBelow = 0.003f;

float MaterialAlpha(const Material& material) {
    const float fade = material.HasFloat("_Fade") ? material.GetFloat("_Fade") : 1.0f;
    return material.color().a * fade;
}

}  // namespace

WorldPass::WorldPass(SpriteTextures& textures) : textures_(textures) {
    items_.reserve(1024);
    instances_.reserve(1024);
    order_.reserve(1024);
    // Every lamp in view is gathered before the nearest few are kept.
    pointLights_.reserve(64);
}

WorldPass::~WorldPass() {
    if (instanceVbo_ != 0) glDeleteBuffers(1, &instanceVbo_);
}

bool WorldPass::Init() {
    shadowMesh_ = MakeShadowMesh();
    boxMesh_ = Mesh::Primitive(PrimitiveType::Box);
    planeMesh_ = Mesh::Primitive(PrimitiveType::Plane);
    return CreateGpuObjects();
}

void WorldPass::Forget() {
    programs_.Forget();
    meshes_.Forget();
    boxes_.Forget();
    instanceVbo_ = 0;
    instanceCapacity_ = 0;
}

bool WorldPass::Restore() {
    meshes_.Restore();
    return CreateGpuObjects();
}

bool WorldPass::CreateGpuObjects() {
    if (!programs_.Build()) return false;
    glGenBuffers(1, &instanceVbo_);
    return boxes_.Create();
}

void WorldPass::SetUpLights(const Vector3& eye) {
    const Light* directional = nullptr;
    pointLights_.clear();
    for (const Light* light : RenderWorld::Instance()->lights()) {
        if (light->type() == LightType::Directional) {
            if (!directional || light->intensity() > directional->intensity()) directional = light;
        } else if (light->intensity() > 0.0f) {
            pointLights_.push_back(light);
        }
    }
    // The shader takes a few: those nearest the camera light what is seen up close.
    if (pointLights_.size() > static_cast<std::size_t>(kMaxPointLights)) {
        const auto nearer = [&eye](const Light* a, const Light* b) {
            return glm::length(a->transform().position() - eye) < glm::length(b->transform().position() - eye);
        };
        std::partial_sort(pointLights_.begin(), pointLights_.begin() + kMaxPointLights, pointLights_.end(), nearer);
        pointLights_.resize(kMaxPointLights);
    }
    Vector3 direction{0, -1, 0};
    Vector3 color{0, 0, 0};
    if (directional) {
        direction = glm::normalize(directional->direction());
        const Color& c = directional->color();
        color = Vector3(c.r, c.g, c.b) * directional->intensity();
    }
    frame_.lightDirection = direction;
    frame_.lightColor = color;
    std::array<float, 4 * kMaxPointLights>& positions = frame_.pointPositions;
    std::array<float, 3 * kMaxPointLights>& colors = frame_.pointColors;
    positions.fill(0.0f);
    colors.fill(0.0f);
    for (std::size_t i = 0; i < pointLights_.size(); ++i) {
        const Light& l = *pointLights_[i];
        const Vector3 p = l.transform().position();
        positions[i * 4 + 0] = p.x;
        positions[i * 4 + 1] = p.y;
        positions[i * 4 + 2] = p.z;
        positions[i * 4 + 3] = 1.0f / std::max(l.range(), 0.0001f);  // the shader multiplies
        pointReach_[i] = Vector4(p, l.range());
        colors[i * 3 + 0] = l.color().r * l.intensity();
        colors[i * 3 + 1] = l.color().g * l.intensity();
        colors[i * 3 + 2] = l.color().b * l.intensity();
    }
    for (int layer = 0; layer < 32; ++layer) {
        std::uint32_t mask = directional && directional->Lights(layer) ? kDirectionalBit : 0u;
        for (std::size_t i = 0; i < pointLights_.size(); ++i)
            if (pointLights_[i]->Lights(layer)) mask |= 1u << i;
        layerLights_[static_cast<std::size_t>(layer)] = mask;
    }
}

WorldPass::Item* WorldPass::Add(const GpuMesh* mesh, int mode, int queue, const Matrix4& model, const Color& color,
                                int layer, const Vector3& eye) {
    if (!mesh) return nullptr;
    // The sky surrounds the camera; everything else the camera cannot show costs the GPU for nothing.
    if (mode != kSky && !volume_.Sees(model, mesh->center, mesh->radius)) return nullptr;
    Item item;
    item.mesh = mesh;
    item.mode = mode;
    item.queue = queue;
    const Vector3 position(model[3]);
    item.distance = glm::length(position - eye);
    std::memcpy(item.instance.model, glm::value_ptr(model), sizeof(item.instance.model));
    item.instance.color[0] = color.r;
    item.instance.color[1] = color.g;
    item.instance.color[2] = color.b;
    item.instance.color[3] = color.a;
    item.instance.lights = layer >= 0 && layer < 32 ? layerLights_[static_cast<std::size_t>(layer)] : 0u;
    item.instance.uvRect[0] = 0.0f;
    item.instance.uvRect[1] = 0.0f;
    item.instance.uvRect[2] = 1.0f;
    item.instance.uvRect[3] = 1.0f;
    items_.push_back(item);
    return &items_.back();
}

std::uint32_t WorldPass::WithoutFarLights(std::uint32_t lights, const Matrix4& model, const GpuMesh& mesh) const {
    // A point light adds nothing beyond its range: the shader takes only those that reach the piece.
    // NOTE: every pixel of a piece pays for each lamp in its mask, so a box or a plane is measured
    // by its faces rather than by the sphere round it (a long kerb's sphere reaches far to its sides).
    if ((lights & ~(kDirectionalBit | kRimBit)) == 0u) return lights;
    const Vector3 half = &mesh == boxGpu_ ? Vector3(0.5f) : &mesh == planeGpu_ ? Vector3(5.0f, 0.0f, 5.0f) : Vector3(-1.0f);
    std::array<Vector3, 3> axes{};  // the piece's own axes in the world, each unit long
    Vector3 extent(0.0f);           // and its half size along them
    bool boxed = half.x >= 0.0f;
    for (int k = 0; k < 3 && boxed; ++k) {
        const Vector3 column(model[k]);
        const float length = glm::length(column);
        boxed = length > 1e-6f;
        axes[static_cast<std::size_t>(k)] = column / std::max(length, 1e-6f);
        extent[k] = half[k] * length;
    }
    // Only where the axes stay square to each other (no shear from a parent's scale).
    for (std::size_t a = 0; a < 3 && boxed; ++a) boxed = std::abs(glm::dot(axes[a], axes[(a + 1) % 3])) < 1e-3f;
    const Vector3 center(model * Vector4(mesh.center, 1.0f));
    const float radius = mesh.radius * ViewVolume::LargestScale(model);
    for (std::size_t i = 0; i < pointLights_.size(); ++i) {
        const std::uint32_t bit = 1u << i;
        if ((lights & bit) == 0u) continue;
        const float range = pointReach_[i].w;
        const Vector3 apart = Vector3(pointReach_[i]) - center;
        float reach = range + radius;
        float away = glm::dot(apart, apart);
        if (boxed && away <= reach * reach) {
            away = 0.0f;  // the squared distance from the box
            for (std::size_t k = 0; k < 3; ++k) {
                const float beyond = std::max(std::abs(glm::dot(apart, axes[k])) - extent[static_cast<int>(k)], 0.0f);
                away += beyond * beyond;
            }
            reach = range;
        }
        if (away > reach * reach) lights &= ~bit;
    }
    return lights;
}

std::uint32_t WorldPass::LitMask(int layer, const Matrix4& model, const GpuMesh& mesh) const {
    std::uint32_t lights = layer >= 0 && layer < 32 ? layerLights_[static_cast<std::size_t>(layer)] : 0u;
    lights = WithoutFarLights(lights, model, mesh);
    if (layer == runnerLayer_) lights |= kRimBit;
    return lights;
}

bool WorldPass::Batched(const GpuMesh* mesh, int mode, int queue, const Matrix4& model, const Color& color,
                        int layer) {
    if (!mesh || mode != kLit || queue != kOpaque || mesh != boxGpu_) return false;
    // The batch carries colour in a byte a channel: brighter than white stays an instance.
    if (std::max({color.r, color.g, color.b}) > 1.0f) return false;
    if (volume_.ScreenRadius(model, mesh->center, mesh->radius) >= kBatchBelow) return false;
    // NOTE: a box the camera cannot see counts as batched: it is left out either way.
    if (volume_.Sees(model, mesh->center, mesh->radius)) boxes_.Add(model, color, LitMask(layer, model, *mesh));
    return true;
}

const GpuMesh* WorldPass::MeshFor(const MeshRenderer& renderer, const Matrix4& model, int mode) {
    const std::shared_ptr<const Mesh>& mesh = renderer.mesh();
    const GpuMesh* gpu = meshes_.Get(mesh);
    if (!gpu || mode == kSky) return gpu;
    const float onScreen = volume_.ScreenRadius(model, gpu->center, gpu->radius);
    if (onScreen < kUnseenBelow) return nullptr;
    // Meshes made in code are drawn as they are; round primitives in as few segments as look round.
    const PrimitiveType type = renderer.primitive();
    if (mesh != Mesh::Primitive(type)) return gpu;
    const Vector3 center(model * Vector4(gpu->center, 1.0f));
    const int detail = RoundDetail::LevelFor(volume_.ScreenRadius(center, RoundDetail::RoundRadius(type, model)));
    return detail == 0 ? gpu : meshes_.Get(Mesh::Primitive(type, detail));
}

void WorldPass::CollectMeshes(const Camera& camera, const Vector3& eye) {
    for (const MeshRenderer* r : RenderWorld::Instance()->meshRenderers()) {
        const int layer = r->layer();
        if (!camera.Draws(layer)) continue;
        const Matrix4& model = r->transform().localToWorldMatrix();
        if (const LODGroup* group = r->lodGroup()) {
            if (!group->Shows(*r, glm::length(Vector3(model[3]) - eye))) continue;
        }
        const Material& material = r->drawMaterial();
        Color color = material.color();
        color.a = MaterialAlpha(material);
        if (color.a <= 0.0f) continue;
        const std::string& shader = material.shader();
        const int mode = shader == "Unlit" ? kUnlit : shader == "Sky" ? kSky : kLit;
        // NOTE: the sky is seen from inside (no culling) and goes after every opaque piece, so it
        // only fills what they left empty, and before anything see-through, which it would hide
        // wherever no depth was written; opaque, it needs no blending.
        const bool seeThrough = material.transparent() || color.a < 1.0f;
        const int queue = mode == kSky ? (seeThrough ? kSeeThrough : kSkyQueue) : seeThrough ? kSeeThrough : kOpaque;
        const GpuMesh* mesh = MeshFor(*r, model, mode);
        if (Batched(mesh, mode, queue, model, color, layer)) continue;
        Item* item = Add(mesh, mode, queue, model, color, layer, eye);
        if (!item) continue;
        item->ground = queue == kOpaque && r->mesh() == planeMesh_;
        if (mode != kLit) continue;
        item->instance.lights = LitMask(layer, model, *mesh);
        if (r->mesh() == boxMesh_)
            for (int c = 0; c < 3; ++c) item->instance.color[c] *= kBoxShade;
    }
}

void WorldPass::CollectSprites(const Camera& camera, const Vector3& eye, const Matrix4& facing) {
    const GpuMesh* quad = meshes_.Get(Mesh::Primitive(PrimitiveType::Quad));
    for (const SpriteRenderer* s : RenderWorld::Instance()->spriteRenderers()) {
        const int layer = s->layer();
        if (!s->sprite() || !camera.Draws(layer)) continue;
        const Transform& t = s->transform();
        const Vector3 scale = t.lossyScale();
        const Vector2 size = s->worldSize();
        const Matrix4 turn = s->billboard() ? facing : glm::mat4_cast(t.rotation());
        const Matrix4 model = glm::translate(Matrix4(1.0f), t.position()) * turn *
                              glm::scale(Matrix4(1.0f), Vector3(size.x * scale.x, size.y * scale.y, 1.0f));
        const Material& material = s->drawMaterial();
        Color color = material.color();
        color.a = MaterialAlpha(material);
        if (color.a <= 0.0f) continue;
        SpriteUv uv;
        if (!textures_.Resolve(*s->sprite(), s->frame(), uv)) {
            Add(quad, kUnlit, kSeeThrough, model, color, layer, eye);
            continue;
        }
        Item* item = Add(quad, kSprite, kSeeThrough, model, color, layer, eye);
        if (!item) continue;
        // The quad's uv (0, 0) is its lower-left corner; texture rows run down from the top.
        item->texture = uv.texture;
        item->instance.uvRect[0] = uv.topLeft.x;
        item->instance.uvRect[1] = uv.bottomRight.y;
        item->instance.uvRect[2] = uv.bottomRight.x;
        item->instance.uvRect[3] = uv.topLeft.y;
    }
}

void WorldPass::CollectParticles(const Camera& camera, const Vector3& eye, const Matrix4& facing) {
    const GpuMesh* quad = meshes_.Get(Mesh::Primitive(PrimitiveType::Quad));
    const ParticleManager* manager = ParticleManager::Instance();
    if (!manager) return;
    // The manager's list of enabled systems, not a walk over every object each frame.
    for (const ParticleSystem* system : manager->systems()) {
        if (!system || !system->isActiveAndEnabled()) continue;
        const int layer = system->gameObject().layer();
        if (!camera.Draws(layer)) continue;
        const Matrix4 toWorld = system->SimulationToWorld();
        const Particle* particles = system->particles();
        for (int i = 0; i < system->particleCount(); ++i) {
            const Particle& p = particles[i];
            const Vector3 world(toWorld * Vector4(p.position, 1.0f));
            const Matrix4 model = glm::translate(Matrix4(1.0f), world) * facing *
                                  glm::scale(Matrix4(1.0f), Vector3(p.size, p.size, 1.0f));
            // Soft round dots: sparkles, dust and bursts rather than squares.
            Add(quad, kDisc, kSeeThrough, model, system->CurrentColor(p), layer, eye);
        }
    }
}

void WorldPass::CollectShadows(const Camera& camera, const Vector3& eye) {
    const GpuMesh* disc = meshes_.Get(shadowMesh_);
    for (const BlobShadow* s : RenderWorld::Instance()->blobShadows()) {
        const int layer = s->gameObject().layer();
        if (!camera.Draws(layer) || s->opacity() <= 0.0f) continue;
        const Transform& t = s->transform();
        Vector3 at = t.position();
        const Vector3 footprint = s->Footprint(at.y);
        at.y = (s->onGround() ? 0.0f : at.y) + s->groundOffset();
        // Turned about the vertical only, so an oval follows its vehicle's heading.
        const Vector3 forward = t.forward();
        const float yaw = std::atan2(forward.x, forward.z);
        const Matrix4 model = glm::rotate(glm::translate(Matrix4(1.0f), at), yaw, Vector3(0, 1, 0)) *
                              glm::scale(Matrix4(1.0f), Vector3(footprint.x, 1.0f, footprint.y));
        Add(disc, kDisc, kShadows, model, Color(0, 0, 0, Clamp01(footprint.z)), layer, eye);
    }
}

void WorldPass::Collect(const Camera& camera) {
    items_.clear();
    boxes_.Clear();
    boxGpu_ = meshes_.Get(boxMesh_);
    planeGpu_ = meshes_.Get(planeMesh_);
    const Vector3 eye = camera.transform().position();
    const Matrix4 facing = glm::mat4_cast(camera.transform().rotation());
    CollectMeshes(camera, eye);
    CollectSprites(camera, eye, facing);
    CollectParticles(camera, eye, facing);
    CollectShadows(camera, eye);
    // Queues in order, each by batch, the ground last of the opaque; opaque near to far within a
    // batch, so that the depth test spares the shading of what is hidden; see-through far to near,
    // so that it blends right.
    // NOTE: the items stay put and their indices are sorted: an item is too big to move cheaply.
    order_.resize(items_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t left, std::uint32_t right) {
        const Item& a = items_[left];
        const Item& b = items_[right];
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.ground != b.ground) return b.ground;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.mode != b.mode) return a.mode < b.mode;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.queue == kSeeThrough ? a.distance > b.distance : a.distance < b.distance;
    });
}

void WorldPass::Upload() {
    instances_.clear();
    for (const std::uint32_t index : order_) instances_.push_back(items_[index].instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const std::size_t bytes = instances_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

void WorldPass::BindInstances(std::size_t first) const {
    constexpr GLsizei stride = sizeof(Instance);
    const std::size_t base = first * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int c = 0; c < 4; ++c) {
        const GLuint attr = static_cast<GLuint>(kAttrModel + c);
        glEnableVertexAttribArray(attr);
        glVertexAttribPointer(attr, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + static_cast<std::size_t>(c) * 4 * sizeof(float)));
        glVertexAttribDivisor(attr, 1);
    }
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glVertexAttribDivisor(kAttrColor, 1);
    glEnableVertexAttribArray(kAttrLights);
    glVertexAttribIPointer(kAttrLights, 1, GL_UNSIGNED_INT, stride,
                           reinterpret_cast<const void*>(base + offsetof(Instance, lights)));
    glVertexAttribDivisor(kAttrLights, 1);
    glEnableVertexAttribArray(kAttrUvRect);
    glVertexAttribPointer(kAttrUvRect, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, uvRect)));
    glVertexAttribDivisor(kAttrUvRect, 1);
}

int WorldPass::Submit() {
    int draws = 0;
    int queue = -1;
    int mode = -1;
    GLuint texture = 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    const auto sameBatch = [](const Item& a, const Item& b) {
        return a.queue == b.queue && a.ground == b.ground && a.mesh == b.mesh && a.mode == b.mode &&
               a.texture == b.texture;
    };
    bool boxesDrawn = false;
    for (std::size_t first = 0; first < order_.size();) {
        const Item& head = items_[order_[first]];
        std::size_t end = first + 1;
        while (end < order_.size() && sameBatch(items_[order_[end]], head)) ++end;
        // The box batch goes after the other opaque pieces, which have filled the depth, and
        // before the ground it stands on.
        if ((head.queue != kOpaque || head.ground) && !boxesDrawn) {
            boxesDrawn = true;
            draws += SubmitBoxes();
            queue = -1;
            mode = -1;
        }
        if (head.queue != queue) {
            queue = head.queue;
            const bool opaque = queue == kOpaque;
            // Blending costs a software rasteriser a read of every pixel: only what is see-through blends.
            if (queue >= kShadows) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            glDepthMask(opaque ? GL_TRUE : GL_FALSE);
            // Discs and sprites are seen from both sides, the sky from inside.
            if (opaque) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
        }
        if (head.mode != mode) {
            mode = head.mode;
            programs_.Use(mode);
        }
        if (head.texture != texture) {
            texture = head.texture;
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        glBindVertexArray(head.mesh->vao);
        BindInstances(first);
        glDrawElementsInstanced(GL_TRIANGLES, head.mesh->indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(end - first));
        ++draws;
        first = end;
    }
    if (!boxesDrawn) draws += SubmitBoxes();
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    return draws;
}

int WorldPass::SubmitBoxes() {
    if (boxes_.boxes() == 0) return 0;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    programs_.Use(kLit);
    // The bend moves a point aside by _QOffset × (d / 100)², so turns a face by up to the slope of that.
    const float bendTurn = 2.0e-4f * glm::length(Vector2(frame_.bend.x, frame_.bend.y));
    return boxes_.Draw(frame_.eye, bendTurn) ? 1 : 0;
}

int WorldPass::Draw(const Camera& camera, float aspect) {
    if (!RenderWorld::Instance()) return 0;
    const Matrix4 view = camera.worldToCameraMatrix();
    const Matrix4 projection = camera.ProjectionMatrix(aspect);
    frame_.view = view;
    frame_.projection = projection;
    const Vector3 eye = camera.transform().position();
    frame_.eye = eye;
    runnerLayer_ = LayerMask::NameToLayer("Runner");
    const Vector4 bend = Shader::GetGlobalVector("_QOffset");
    frame_.bend = bend;
    volume_ = ViewVolume(view, projection, Vector2(bend.x, bend.y));
    const Color& ambient = RenderSettings::ambientLight();
    frame_.ambient = Vector3(ambient.r, ambient.g, ambient.b);
    frame_.fog = Vector3(RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                         RenderSettings::fog() ? 1.0f : 0.0f);
    const Color& fog = RenderSettings::fogColor();
    frame_.fogColor = Vector3(fog.r, fog.g, fog.b);
    SetUpLights(eye);
    programs_.SetFrame(frame_);

    Collect(camera);
    Upload();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // NOTE: meshes wind clockwise seen from outside in the left-handed world; the view's z flip
    // keeps them clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return Submit();
}

}  // namespace engine::detail
