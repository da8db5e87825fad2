/*
 * Holds GPU buffers per mesh, keyed by the mesh's address, with a weak_ptr that tells whether the
 * mesh still lives. Get uploads on first sight, and Prune frees the buffers of dead meshes. When
 * the GL context is lost, Forget zeroes the names but keeps the entries, and Restore uploads the
 * living ones again. Restore must come before the next draw, since until then Get returns a known
 * mesh with vao 0 and no indices.
 */
#include "platform/gles/detail/MeshCache.h"

#include "platform/gles/detail/Shaders.h"

#include <vector>

namespace engine::detail {

MeshCache::MeshCache() { entries_.reserve(64); }

MeshCache::~MeshCache() {
    for (auto& [mesh, entry] : entries_) Release(entry.gpu);
}

const GpuMesh* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    auto it = entries_.find(mesh.get());
    // NOTE: a live owner at this address is this very mesh (two live meshes never share one), so
    // the check needs no lock: it runs for every piece drawn.
    if (it != entries_.end() && !it->second.owner.expired()) return &it->second.gpu;
    // The address is known but its mesh has died, so this is a new mesh in the same place, and the
    // old buffers would draw the wrong shape.
    if (it != entries_.end()) {
        Release(it->second.gpu);
        entries_.erase(it);
    }
    Entry& entry = entries_[mesh.get()];
    entry.owner = mesh;
    entry.gpu = Upload(*mesh);
    return &entry.gpu;
}

void MeshCache::Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            Release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Forget() {
    for (auto& [mesh, entry] : entries_) entry.gpu = {};
}

void MeshCache::Restore() {
    // NOTE: entries are updated in place, so a GpuMesh pointer handed out before stays valid.
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The lock keeps the mesh alive through the upload. A dead entry is dropped without
        // Release, as Forget has already zeroed its names.
        if (const std::shared_ptr<const Mesh> mesh = it->second.owner.lock()) {
            it->second.gpu = Upload(*mesh);
            ++it;
        } else {
            it = entries_.erase(it);
        }
    }
}

GpuMesh MeshCache::Upload(const Mesh& mesh) {
    // Interleaved position, normal, uv; missing normals or uvs read as zero.
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 8);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vector3 p = mesh.positions[i];
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0, 0);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    GpuMesh gpu;
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    const Bounds bounds = mesh.bounds();
    gpu.center = bounds.center();
    // Half the box's diagonal, so the sphere holds every corner: a size of (2, 2, 1) has length 3
    // and gives 1.5.
    gpu.radius = glm::length(bounds.size()) * 0.5f;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.ibo);
    // The vertex array stores this binding, so it must be bound first, and unbound before other
    // code binds an index buffer. Indices are 16 bits wide, which a draw call has to match.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    return gpu;
}

// GL ignores name 0, so an entry already zeroed by Forget can pass through here with no effect.
void MeshCache::Release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
    gpu = {};
}

}  // namespace engine::detail
