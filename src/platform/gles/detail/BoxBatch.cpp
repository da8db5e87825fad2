#include "platform/gles/detail/BoxBatch.h"

#include "platform/gles/detail/Shaders.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cstddef>

namespace engine::detail {

namespace {
// NOTE: a box's every vertex is a corner, so the shader's soft edge is at its darkest over the
// whole box; the batch bakes that into the colour rather than carry each box's size.
constexpr float kEdgeShade = 0.78f;
constexpr std::size_t kIndicesPerBox = 36;
// A busy street's worth of small boxes, kept from the first frame so that none grows later.
constexpr std::size_t kReservedBoxes = 2048;
}  // namespace

BoxBatch::BoxBatch() {
    vertices_.reserve(kReservedBoxes * kVerticesPerBox);
    indices_.reserve(kReservedBoxes * kIndicesPerBox);
}

BoxBatch::~BoxBatch() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
}

bool BoxBatch::Create() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    vertexCapacity_ = 0;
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
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride,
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
    vertexCapacity_ = 0;
    indexBoxes_ = 0;
}

void BoxBatch::Add(const Matrix4& model, const Color& color, std::uint32_t lights) {
    const Mesh& box = *Mesh::Primitive(PrimitiveType::Box);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const std::uint32_t mask = lights & ~kEdgeBit;
    const float shade = (lights & kEdgeBit) != 0u ? kEdgeShade : 1.0f;
    for (std::size_t i = 0; i < kVerticesPerBox; ++i) {
        const Vector3 p(model * Vector4(box.positions[i], 1.0f));
        const Vector3 n = normalMatrix * box.normals[i];
        vertices_.push_back({{p.x, p.y, p.z},
                             {n.x, n.y, n.z},
                             {color.r * shade, color.g * shade, color.b * shade, color.a},
                             mask});
    }
}

void BoxBatch::Grow(std::size_t boxes) {
    const Mesh& box = *Mesh::Primitive(PrimitiveType::Box);
    for (std::size_t b = indices_.size() / kIndicesPerBox; b < boxes; ++b)
        for (const std::uint16_t i : box.indices) indices_.push_back(static_cast<std::uint32_t>(b * kVerticesPerBox + i));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
    indexBoxes_ = boxes;
}

bool BoxBatch::Draw() {
    if (vertices_.empty() || vao_ == 0) return false;
    const std::size_t boxes = vertices_.size() / kVerticesPerBox;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (vertices_.size() > vertexCapacity_) {
        vertexCapacity_ = std::max(vertices_.size(), vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    if (boxes > indexBoxes_) Grow(std::max(boxes, indexBoxes_ * 2));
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
