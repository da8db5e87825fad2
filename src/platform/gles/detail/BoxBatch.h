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
    // Only the faces that can be turned to the camera at `eye` are drawn; `bendTurn` is how far the
    // world bend can turn a face towards it per unit of distance.
    bool Draw(const Vector3& eye, float bendTurn);

private:
    static constexpr std::size_t kVerticesPerBox = 24;
    static constexpr std::size_t kFaces = 6;
    static constexpr std::size_t kVerticesPerFace = 4;
    static constexpr std::size_t kIndicesPerFace = 6;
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
    // NOTE: the vertices and indices are written straight into the GL buffers, so that a frame's
    // boxes are held once (Mesa keeps its own copy of every buffer).
    // Returns the indices written: six for each face kept.
    std::size_t Write(const Vector3& eye, float bendTurn, Vertex* out, std::uint32_t* indices) const;

    std::vector<Box> boxes_;
#ifdef LANES_WEB
    // Grow to the busiest frame, then stay.
    std::vector<Vertex> staging_;
    std::vector<std::uint32_t> stagingIndices_;
#endif
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    std::size_t capacity_ = 0;  // boxes the GL vertex and index buffers hold
};

}  // namespace engine::detail
