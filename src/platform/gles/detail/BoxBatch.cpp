/*
 * Gathers coloured boxes and draws them in one call, with their corners moved to world space on
 * the CPU. Add stores a box; Draw makes room in the GPU buffers, has Write fill them with the
 * faces that may be visible from the eye, and draws as many indices as Write reports. Create must
 * have run in the current context before Draw can do anything. After Forget, Create makes new
 * buffers while the boxes held in memory remain.
 */
#include "platform/gles/detail/BoxBatch.h"

#include "platform/gles/detail/Shaders.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::detail {

namespace {
// Six faces of two triangles with three indices each.
constexpr std::size_t kIndicesPerBox = 36;
// A face turned this little away from the camera is kept: rounding and the bend's estimate.
constexpr float kKeptTurn = 0.02f;
// A busy street's worth of small boxes, kept from the first frame so that none grows later.
constexpr std::size_t kReservedBoxes = 2048;
}  // namespace

BoxBatch::BoxBatch() { boxes_.reserve(kReservedBoxes); }

BoxBatch::~BoxBatch() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
}

bool BoxBatch::Create() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // Zero capacity makes the next Draw allocate storage, since the new buffers have none yet.
    capacity_ = 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this index buffer binding but not the GL_ARRAY_BUFFER one, which
    // is why Draw binds vbo_ again and not ibo_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glVertexAttribDivisor(kAttrColor, 0);
    glEnableVertexAttribArray(kAttrLights);
    // The integer variant hands the bits to the shader unchanged; glVertexAttribPointer would turn
    // them into a float.
    glVertexAttribIPointer(kAttrLights, 1, GL_UNSIGNED_INT, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, lights)));
    glVertexAttribDivisor(kAttrLights, 0);
    // The rest (uv, model, uv rect) are constants set at each draw.
    glBindVertexArray(0);
    return true;
}

void BoxBatch::Forget() {
    vao_ = 0;
    vbo_ = 0;
    ibo_ = 0;
    capacity_ = 0;
}

void BoxBatch::Add(const Matrix4& model, const Color& color, std::uint32_t lights) {
    // Clamped first so that a bright colour cannot wrap around in a byte, then rounded to nearest:
    // 0.5 gives 127.5 and is stored as 128. Alpha is not darkened by kBoxShade.
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    boxes_.push_back({model,
                      {byte(color.r * kBoxShade), byte(color.g * kBoxShade), byte(color.b * kBoxShade), byte(color.a)},
                      lights});
}

// Both outputs need room for all faces of each box, as none may be skipped. Returns the number of
// indices written, which can be 0.
std::size_t BoxBatch::Write(const Vector3& eye, float bendTurn, Vertex* out, std::uint32_t* indices) const {
    // NOTE: the unit box is six faces of four vertices, each face's two triangles on its own four.
    const Mesh& unit = *Mesh::Primitive(PrimitiveType::Box);
    std::uint32_t written = 0;
    std::uint32_t* const firstIndex = indices;
    for (const Box& box : boxes_) {
        // The inverse transpose keeps normals perpendicular to their faces under uneven scale; it
        // needs an invertible model. The results are not unit length: a box stretched by 4 along x
        // gets an x normal of length 0.25.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(box.model)));
        for (std::size_t f = 0; f < kFaces; ++f) {
            const std::size_t first = f * kVerticesPerFace;
            // One corner speaks for the whole face: its points share a plane, so the dot product
            // with the normal is the same for each.
            const Vector3 corner(box.model * Vector4(unit.positions[first], 1.0f));
            const Vector3 toEye = eye - corner;
            const Vector3 facing = normalMatrix * unit.normals[first];
            // A face turned away is culled anyway; its vertices need not be shaded.
            const float reach = glm::length(toEye) * glm::length(facing);
            // Dividing both sides by `reach` leaves the cosine of the angle to the eye, so nothing
            // has to be normalised. The margin grows with distance: with bendTurn 0.01 and an eye
            // 10 away the limit is -0.12, so a cosine of -0.1 is kept and -0.2 is skipped.
            if (glm::dot(facing, toEye) < -(kKeptTurn + bendTurn * glm::length(toEye)) * reach) continue;
            for (std::size_t v = first; v < first + kVerticesPerFace; ++v) {
                const Vector3 p(box.model * Vector4(unit.positions[v], 1.0f));
                const Vector3 n = normalMatrix * unit.normals[v];
                *out++ = {{p.x, p.y, p.z},
                          {n.x, n.y, n.z},
                          {box.color[0], box.color[1], box.color[2], box.color[3]},
                          box.lights};
            }
            for (std::size_t i = f * kIndicesPerFace; i < (f + 1) * kIndicesPerFace; ++i)
                *indices++ = written + static_cast<std::uint32_t>(unit.indices[i] - first);
            written += static_cast<std::uint32_t>(kVerticesPerFace);
        }
    }
    return static_cast<std::size_t>(indices - firstIndex);
}

// True means a draw call was issued, even if Write left out each face; false means there was
// nothing to draw, no vertex array, or no mapped memory.
bool BoxBatch::Draw(const Vector3& eye, float bendTurn) {
    if (boxes_.empty() || vao_ == 0) return false;
    const std::size_t boxes = boxes_.size();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Grown by a quarter at a time: a frame's buffers are most of what the batch holds.
    if (boxes > capacity_) {
        // Capacity counts boxes: 100 boxes first give 100, and 101 then give 125. The old contents
        // may be dropped because each Draw writes its boxes from the start.
        capacity_ = std::max(boxes, capacity_ + capacity_ / 4);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * kVerticesPerBox * sizeof(Vertex)), nullptr,
                     GL_DYNAMIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * kIndicesPerBox * sizeof(std::uint32_t)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    // Sized for the case where no face is skipped, as the true count is known only after Write.
    const auto vertexBytes = static_cast<GLsizeiptr>(boxes * kVerticesPerBox * sizeof(Vertex));
    const auto indexBytes = static_cast<GLsizeiptr>(boxes * kIndicesPerBox * sizeof(std::uint32_t));
    std::size_t indexCount = 0;
#ifdef LANES_WEB
    // WebGL 2 cannot map a buffer: the vertices go through copies kept for the next frame.
    staging_.resize(boxes * kVerticesPerBox);
    stagingIndices_.resize(boxes * kIndicesPerBox);
    indexCount = Write(eye, bendTurn, staging_.data(), stagingIndices_.data());
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, staging_.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, stagingIndices_.data());
#else
    // Write fills the ranges from the front and may leave a tail undefined; indexCount keeps the
    // draw away from it. The memory is mapped for writing, so it must not be read back.
    void* vertices = glMapBufferRange(GL_ARRAY_BUFFER, 0, vertexBytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    void* indices = vertices ? glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes,
                                                GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT)
                             : nullptr;
    if (indices) indexCount = Write(eye, bendTurn, static_cast<Vertex*>(vertices), static_cast<std::uint32_t*>(indices));
    // Buffers have to be unmapped before drawing from them, and the vertex buffer also when
    // mapping the indices failed.
    if (vertices) glUnmapBuffer(GL_ARRAY_BUFFER);
    if (indices) glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
    if (!indices) {
        glBindVertexArray(0);
        return false;
    }
#endif
    // Already in the world: the model is the identity.
    glVertexAttrib2f(kAttrUv, 0.0f, 0.0f);
    // These attributes have no array enabled, so the shader reads their current values. Those
    // belong to the context and not to the vertex array, so other drawing may have changed them.
    glVertexAttrib4f(kAttrModel + 0, 1, 0, 0, 0);
    glVertexAttrib4f(kAttrModel + 1, 0, 1, 0, 0);
    glVertexAttrib4f(kAttrModel + 2, 0, 0, 1, 0);
    glVertexAttrib4f(kAttrModel + 3, 0, 0, 0, 1);
    glVertexAttrib4f(kAttrUvRect, 0, 0, 1, 1);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    return true;
}

}  // namespace engine::detail
