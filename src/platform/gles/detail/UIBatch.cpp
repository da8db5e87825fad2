/*
 * Gathers UI quads in memory and sends them to GL with one draw call per run of indices that share
 * a sprite texture. Callers choose a texture, add quads and then call Draw, which uploads
 * everything but keeps it, so Clear has to start the next batch. The run list always holds at
 * least one entry, which UseSpriteTexture depends on. After a lost context, Forget drops the dead
 * names and CreateBuffers makes new ones before the next Draw.
 */
#include "platform/gles/detail/UIBatch.h"

#include <algorithm>

namespace engine::detail {

namespace {
// Rounds to nearest after clamping: 0.5 becomes 128, and 1 becomes 255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

UIBatch::UIBatch() {
    vertices_.reserve(8192);
    indices_.reserve(12288);
    runs_.reserve(64);
    runs_.push_back({});
    CreateBuffers();
}

void UIBatch::CreateBuffers() {
    // Zero capacity makes the next Draw allocate storage for the new, empty buffers.
    vboCapacity_ = 0;
    iboCapacity_ = 0;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers the index buffer binding but not the GL_ARRAY_BUFFER one, which
    // is why Draw binds only the vertex buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    constexpr GLsizei stride = sizeof(UIBatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UIBatchVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UIBatchVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UIBatchVertex, r)));
    glEnableVertexAttribArray(3);
    // Not normalised, unlike the colour above, so the shader receives 0 or 1 instead of 1/255.
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UIBatchVertex, textured)));
    glBindVertexArray(0);
}

// GL ignores the name 0, so this does nothing after Forget unless the buffers were made again.
UIBatch::~UIBatch() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

void UIBatch::Forget() {
    vao_ = 0;
    vbo_ = 0;
    ibo_ = 0;
    vboCapacity_ = 0;
    iboCapacity_ = 0;
}

void UIBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    runs_.push_back({});
}

void UIBatch::UseSpriteTexture(GLuint texture) {
    Run& last = runs_.back();
    if (last.texture == texture) return;
    // A run without indices is retargeted instead of leaving an empty one behind.
    if (last.firstIndex == indices_.size()) {
        last.texture = texture;
        return;
    }
    runs_.push_back({texture, indices_.size()});
}

void UIBatch::AddVertex(const Vector2& position, const Vector2& uv, const Color& color, bool textured) {
    vertices_.push_back({position.x, position.y, uv.x, uv.y, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a),
                         static_cast<std::uint8_t>(textured ? 1 : 0), {0, 0, 0}});
}

void UIBatch::AddQuad(const Vector2 (&corners)[4], const Vector2& uvMin, const Vector2& uvMax, const Color& color,
                      bool textured) {
    // Read before the vertices are added, so the indices point at this quad: the second quad has
    // base 4 and uses 4, 5, 6 and 4, 6, 7.
    const std::uint32_t base = vertexCount();
    AddVertex(corners[0], uvMin, color, textured);
    AddVertex(corners[1], {uvMax.x, uvMin.y}, color, textured);
    AddVertex(corners[2], uvMax, color, textured);
    AddVertex(corners[3], {uvMin.x, uvMax.y}, color, textured);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

int UIBatch::Draw(GLenum spriteUnit) {
    if (indices_.empty()) return 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t vbytes = vertices_.size() * sizeof(UIBatchVertex);
    if (vbytes > vboCapacity_) {
        // At least doubling keeps reallocations rare: from 1000 bytes, a need of 1200 allocates
        // 2000, and a need of 5000 allocates 5000.
        vboCapacity_ = std::max(vbytes, vboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices_.data());
    const std::size_t ibytes = indices_.size() * sizeof(std::uint32_t);
    if (ibytes > iboCapacity_) {
        iboCapacity_ = std::max(ibytes, iboCapacity_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices_.data());
    int draws = 0;
    glActiveTexture(spriteUnit);
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        // A run stores only its start; it ends where the next begins, or at the last index.
        const std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].firstIndex : indices_.size();
        if (end == runs_[i].firstIndex) continue;
        glBindTexture(GL_TEXTURE_2D, runs_[i].texture);
        // The offset is in bytes, so a run starting at index 6 passes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - runs_[i].firstIndex), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(runs_[i].firstIndex * sizeof(std::uint32_t)));
        ++draws;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Unit 0 is left active, whichever unit was active before the call.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    return draws;
}

}  // namespace engine::detail
