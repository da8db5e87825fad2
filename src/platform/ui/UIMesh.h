#pragma once
// UIMesh: the flat triangles of one graphic in its local space, with uvs over its sprite (0..1
// across the sprite's rect; the renderer maps them into the atlas). Drawn without face culling.

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

struct UIVertex {
    Vector2 position;
    Vector2 uv;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint16_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Corners counter-clockwise from the lower-left, as two triangles.
    void AddQuad(const UIVertex& lowerLeft, const UIVertex& lowerRight, const UIVertex& upperRight,
                 const UIVertex& upperLeft) {
        const auto base = static_cast<std::uint16_t>(vertices.size());
        vertices.insert(vertices.end(), {lowerLeft, lowerRight, upperRight, upperLeft});
        indices.insert(indices.end(),
                       {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2), base,
                        static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)});
    }
    // Twice the signed area of every triangle summed up, halved: the covered area (tests, culling).
    float Area() const;
};

}  // namespace engine
