#include "platform/gles/detail/UIBatch.h"

#include <algorithm>

namespace engine::detail {

namespace {
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

UIBatch::UIBatch() {
    vertices_.reserve(8192);
    indices_.reserve(12288);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    constexpr GLsizei stride = sizeof(UIBatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UIBatchVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UIBatchVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UIBatchVertex, r)));
    glBindVertexArray(0);
}

UIBatch::~UIBatch() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

void UIBatch::Clear() {
    vertices_.clear();
    indices_.clear();
}

void UIBatch::AddVertex(const Vector2& position, const Vector2& uv, const Color& color) {
    vertices_.push_back({position.x, position.y, uv.x, uv.y, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)});
}

void UIBatch::AddQuad(const Vector2 (&corners)[4], const Vector2& uvMin, const Vector2& uvMax, const Color& color) {
    const std::uint32_t base = vertexCount();
    AddVertex(corners[0], uvMin, color);
    AddVertex(corners[1], {uvMax.x, uvMin.y}, color);
    AddVertex(corners[2], uvMax, color);
    AddVertex(corners[3], {uvMin.x, uvMax.y}, color);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

int UIBatch::Draw() {
    if (indices_.empty()) return 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t vbytes = vertices_.size() * sizeof(UIBatchVertex);
    if (vbytes > vboCapacity_) {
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
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    return 1;
}

}  // namespace engine::detail
