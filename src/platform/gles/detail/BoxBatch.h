#pragma once
// BoxBatch: the small opaque lit boxes of one frame placed in the world on the CPU and drawn in one
// call, for a software rasteriser pays a set-up per instance that outweighs a box's 24 vertices.

#include "platform/core/Math.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

class BoxBatch {
public:
    BoxBatch();
    ~BoxBatch();
    BoxBatch(const BoxBatch&) = delete;
    BoxBatch& operator=(const BoxBatch&) = delete;

    bool Create();
    // Forgets the buffers without deleting them (the context that made them is gone).
    void Forget();

    void Clear() { boxes_.clear(); }
    // A unit box placed by `model`, in `color` (given its box shade here), lit by the lights of
    // `lights` (the instance mask).
    void Add(const Matrix4& model, const Color& color, std::uint32_t lights);
    int boxes() const { return static_cast<int>(boxes_.size()); }
    // Draws what was added with the world program in use and its lit mode set; false when empty.
    bool Draw();

private:
    static constexpr std::size_t kVerticesPerBox = 24;
    struct Vertex {
        float position[3];
        float normal[3];
        std::uint8_t color[4];
        std::uint32_t lights;
    };
    struct Box {
        Matrix4 model;
        std::uint8_t color[4];
        std::uint32_t lights;
    };
    // NOTE: the vertices are written straight into the GL buffer, so that a frame's boxes are held
    // once (Mesa keeps its own copy of every buffer).
    void Write(Vertex* out) const;
    void Grow(std::size_t boxes);

    std::vector<Box> boxes_;
#ifdef LANES_WEB
    std::vector<Vertex> staging_;  // grows to the busiest frame, then stays
#endif
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    std::size_t capacity_ = 0;    // boxes the GL vertex buffer holds
    std::size_t indexBoxes_ = 0;  // boxes the GL index buffer covers
};

}  // namespace engine::detail
