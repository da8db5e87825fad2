#pragma once
// UIBatch: the frame's flat UI triangles in screen pixels. Text and plain boxes sample the glyph
// atlas, pictures a sprite texture; a draw is split only where the sprite texture changes.

#include "platform/core/Math.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

struct UIBatchVertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
    std::uint8_t textured;  // 1: colour from the sprite texture, 0: coverage from the glyph atlas
    std::uint8_t pad[3];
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
    void AddQuad(const Vector2 (&corners)[4], const Vector2& uvMin, const Vector2& uvMax, const Color& color,
                 bool textured = false);
    void AddVertex(const Vector2& position, const Vector2& uv, const Color& color, bool textured = false);
    // The sprite texture that textured vertices added from now on sample.
    void UseSpriteTexture(GLuint texture);
    void AddIndex(std::uint32_t index) { indices_.push_back(index); }
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(vertices_.size()); }

    // Sends the triangles with the bound program, each run's sprite texture on `spriteUnit`;
    // returns the draw calls made.
    int Draw(GLenum spriteUnit);
    // Forgets the buffers' names without deleting them (the context that made them is gone).
    void Forget();
    // Makes the buffers again in the current context.
    void Restore() { CreateBuffers(); }

private:
    void CreateBuffers();
    struct Run {
        GLuint texture = 0;
        std::size_t firstIndex = 0;
    };

    std::vector<UIBatchVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Run> runs_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    std::size_t vboCapacity_ = 0;
    std::size_t iboCapacity_ = 0;
};

}  // namespace engine::detail
