#include "platform/gles/detail/BoxBatch.h"

#include "platform/gles/detail/Shaders.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::detail {

namespace {
constexpr std::size_t kIndicesPerBox = 36;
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
    capacity_ = 0;
    indexBoxes_ = 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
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
    glVertexAttribIPointer(kAttrLights, 1, GL_UNSIGNED_INT, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, lights)));
    glVertexAttribDivisor(kAttrLights, 0);
    // The rest (uv, model, uv rect, normal matrix) are constants set at each draw.
    glBindVertexArray(0);
    return true;
}

void BoxBatch::Forget() {
    vao_ = 0;
    vbo_ = 0;
    ibo_ = 0;
    capacity_ = 0;
    indexBoxes_ = 0;
}

void BoxBatch::Add(const Matrix4& model, const Color& color, std::uint32_t lights) {
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    boxes_.push_back({model,
                      {byte(color.r * kBoxShade), byte(color.g * kBoxShade), byte(color.b * kBoxShade), byte(color.a)},
                      lights});
}

void BoxBatch::Write(Vertex* out) const {
    const Mesh& unit = *Mesh::Primitive(PrimitiveType::Box);
    for (const Box& box : boxes_) {
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(box.model)));
        for (std::size_t i = 0; i < kVerticesPerBox; ++i) {
            const Vector3 p(box.model * Vector4(unit.positions[i], 1.0f));
            const Vector3 n = normalMatrix * unit.normals[i];
            *out++ = {{p.x, p.y, p.z},
                      {n.x, n.y, n.z},
                      {box.color[0], box.color[1], box.color[2], box.color[3]},
                      box.lights};
        }
    }
}

void BoxBatch::Grow(std::size_t boxes) {
    // Made once per growth and handed to GL: the pattern is the same 36 indices, box after box.
    const Mesh& unit = *Mesh::Primitive(PrimitiveType::Box);
    std::vector<std::uint32_t> indices;
    indices.reserve(boxes * kIndicesPerBox);
    for (std::size_t b = 0; b < boxes; ++b)
        for (const std::uint16_t i : unit.indices) indices.push_back(static_cast<std::uint32_t>(b * kVerticesPerBox + i));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    indexBoxes_ = boxes;
}

bool BoxBatch::Draw() {
    if (boxes_.empty() || vao_ == 0) return false;
    const std::size_t boxes = boxes_.size();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Grown by a quarter at a time: a frame's buffer is most of what the batch holds.
    if (boxes > capacity_) {
        capacity_ = std::max(boxes, capacity_ + capacity_ / 4);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * kVerticesPerBox * sizeof(Vertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    const auto bytes = static_cast<GLsizeiptr>(boxes * kVerticesPerBox * sizeof(Vertex));
#ifdef LANES_WEB
    // WebGL 2 cannot map a buffer: the vertices go through a copy kept for the next frame.
    staging_.resize(boxes * kVerticesPerBox);
    Write(staging_.data());
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging_.data());
#else
    void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (!mapped) {
        glBindVertexArray(0);
        return false;
    }
    Write(static_cast<Vertex*>(mapped));
    glUnmapBuffer(GL_ARRAY_BUFFER);
#endif
    if (boxes > indexBoxes_) Grow(capacity_);
    // Already in the world: the model and normal matrices are the identity.
    glVertexAttrib2f(kAttrUv, 0.0f, 0.0f);
    glVertexAttrib4f(kAttrModel + 0, 1, 0, 0, 0);
    glVertexAttrib4f(kAttrModel + 1, 0, 1, 0, 0);
    glVertexAttrib4f(kAttrModel + 2, 0, 0, 1, 0);
    glVertexAttrib4f(kAttrModel + 3, 0, 0, 0, 1);
    glVertexAttrib4f(kAttrUvRect, 0, 0, 1, 1);
    glVertexAttrib3f(kAttrNormalMatrix + 0, 1, 0, 0);
    glVertexAttrib3f(kAttrNormalMatrix + 1, 0, 1, 0);
    glVertexAttrib3f(kAttrNormalMatrix + 2, 0, 0, 1);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(boxes * kIndicesPerBox), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    return true;
}

}  // namespace engine::detail
