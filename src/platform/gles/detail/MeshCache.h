#pragma once
// MeshCache: the GPU copy (vertex array, vertex and index buffers) of every mesh drawn, uploaded
// once per mesh and dropped when the mesh itself is gone.

#include "platform/render/Mesh.h"

#include <GLES3/gl3.h>

#include <memory>
#include <unordered_map>

namespace engine::detail {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    // A sphere round the mesh, in its own space, for leaving out what a camera cannot see.
    Vector3 center{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
};

class MeshCache {
public:
    MeshCache();
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The mesh's buffers, uploading them on first use; none for a mesh without triangles.
    const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
    // Forgets meshes that no longer exist (their address may be reused by a new one).
    void Prune();
    // Forgets every buffer name without deleting it (the context that made them is gone).
    void Forget();
    // Uploads every mesh still alive again into the current context, at the same addresses.
    void Restore();
    int size() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> owner;
        GpuMesh gpu;
    };
    static GpuMesh Upload(const Mesh& mesh);
    static void Release(GpuMesh& gpu);

    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine::detail
