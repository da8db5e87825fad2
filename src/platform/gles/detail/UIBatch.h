#pragma once
// UIBatch: the frame's flat UI triangles in screen pixels, all sampling the one glyph atlas, so
// the whole overlay goes out in as few draws as the vertex buffer allows.

#include "platform/core/Math.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

struct UIBatchVertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
};

class UIBatch {
public:
    UIBatch();
    ~UIBatch();
    UIBatch(const UIBatch&) = delete;
    UIBatch& operator=(const UIBatch&) = delete;

    void Clear();
    bool empty() const { return indices_.empty(); }
    // Corners in screen pixels, counter-clockwise from the lower-left; uvs of the lower-left
    // and upper-right corners.
    void AddQuad(const Vector2 (&corners)[4], const Vector2& uvMin, const Vector2& uvMax, const Color& color);
    void AddVertex(const Vector2& position, const Vector2& uv, const Color& color);
    void AddIndex(std::uint32_t index) { indices_.push_back(index); }
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(vertices_.size()); }

    // Sends the triangles with the bound program; returns the draw calls made.
    int Draw();

private:
    std::vector<UIBatchVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    std::size_t vboCapacity_ = 0;
    std::size_t iboCapacity_ = 0;
};

}  // namespace engine::detail
