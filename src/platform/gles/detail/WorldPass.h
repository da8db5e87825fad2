#pragma once
// WorldPass: draws the 3D render model for one camera — meshes, sprites, particles and blob
// shadows — as instanced batches of equal mesh and shading, lit by one directional light and the
// eight point lights nearest the camera, fogged and bent by "_QOffset".

#include "platform/core/Math.h"
#include "platform/gles/detail/BoxBatch.h"
#include "platform/gles/detail/MeshCache.h"
#include "platform/gles/detail/Shaders.h"
#include "platform/gles/detail/SpriteTextures.h"
#include "platform/gles/detail/WorldPrograms.h"
#include "platform/render/ViewVolume.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Camera;
class MeshRenderer;
class Light;
}  // namespace engine

namespace engine::detail {

class WorldPass {
public:
    explicit WorldPass(SpriteTextures& textures);
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    bool Init();
    // Forgets the program, the instance buffer and every mesh buffer without deleting them
    // (the context that made them is gone).
    void Forget();
    // Makes them all again in the current context; false when the program does not build.
    bool Restore();
    // Returns the draw calls made.
    int Draw(const Camera& camera, float aspect);
    MeshCache& meshes() { return meshes_; }

private:
    enum Queue : int { kOpaque = 0, kSkyQueue = 1, kShadows = 2, kSeeThrough = 3 };
    static constexpr int kLit = WorldPrograms::kLit, kUnlit = WorldPrograms::kUnlit, kDisc = WorldPrograms::kDisc;
    static constexpr int kSprite = WorldPrograms::kSprite, kSky = WorldPrograms::kSky;
    struct Instance {
        float model[16];
        float color[4];
        std::uint32_t lights;
        float uvRect[4];  // uv at the mesh's (0, 0) and (1, 1); the whole mesh uv range unless a sprite
    };
    struct Item {
        const GpuMesh* mesh = nullptr;
        GLuint texture = 0;
        int mode = kLit;
        int queue = 0;  // kOpaque, kSkyQueue, kShadows or kSeeThrough: drawn in that order
        // The ground's flat planes go after every other opaque piece: what stands on them has
        // filled the depth, so their hidden pixels are not shaded.
        bool ground = false;
        float distance = 0.0f;
        Instance instance{};
    };

    bool CreateGpuObjects();
    void SetUpLights(const Vector3& eye);
    void Collect(const Camera& camera);
    void CollectMeshes(const Camera& camera, const Vector3& eye);
    // The mesh to draw for a piece: none when it is too small to see, the coarse form when small.
    const GpuMesh* MeshFor(const MeshRenderer& renderer, const Matrix4& model, int mode);
    void CollectSprites(const Camera& camera, const Vector3& eye, const Matrix4& facing);
    void CollectParticles(const Camera& camera, const Vector3& eye, const Matrix4& facing);
    void CollectShadows(const Camera& camera, const Vector3& eye);
    // The item added; none when there is no mesh or the camera cannot see it.
    Item* Add(const GpuMesh* mesh, int mode, int queue, const Matrix4& model, const Color& color, int layer,
              const Vector3& eye);
    // True when the piece went into the box batch: a small, opaque, lit unit box the camera sees.
    bool Batched(const GpuMesh* mesh, int mode, int queue, const Matrix4& model, const Color& color, int layer);
    // The light mask without the point lights whose range cannot reach the piece.
    std::uint32_t WithoutFarLights(std::uint32_t lights, const Matrix4& model, const GpuMesh& mesh) const;
    // The lit mask of a mesh renderer's piece: its layer's lights that reach it, and its shading hint.
    std::uint32_t LitMask(int layer, const Matrix4& model, const GpuMesh& mesh) const;
    void Upload();
    int Submit();
    // Draws the box batch in the opaque state; leaves that state to be set again.
    int SubmitBoxes();
    void BindInstances(std::size_t first) const;

    SpriteTextures& textures_;
    WorldPrograms programs_;
    WorldPrograms::Frame frame_;
    MeshCache meshes_;
    BoxBatch boxes_;
    std::shared_ptr<const Mesh> shadowMesh_;
    std::shared_ptr<const Mesh> boxMesh_;
    std::shared_ptr<const Mesh> planeMesh_;
    // This frame's buffers of the unit box and the plane, whose extents the lamp test knows.
    const GpuMesh* boxGpu_ = nullptr;
    const GpuMesh* planeGpu_ = nullptr;
    GLuint instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::vector<Item> items_;
    std::vector<Instance> instances_;
    std::vector<std::uint32_t> order_;  // items_ in drawing order
    std::vector<const Light*> pointLights_;
    std::array<std::uint32_t, 32> layerLights_{};
    std::array<Vector4, kMaxPointLights> pointReach_{};  // each point light's position and range
    ViewVolume volume_;

    int runnerLayer_ = -1;
};

}  // namespace engine::detail
