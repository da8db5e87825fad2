#include "platform/render/Mesh.h"

#include "platform/render/detail/PrimitiveBuilder.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
constexpr int kPlaneCells = 10;  // the world bend needs vertices along the ground

// Round shapes in three levels of detail: full, for what is seen large; half the segments; a third
// of them, for pieces a few pixels across. Each keeps vertices on the axes, so the size holds.
struct RoundSegments {
    int around;
    int sphereRings;
    int capRings;
};
constexpr RoundSegments kDetail[kPrimitiveDetails] = {{24, 16, 8}, {12, 8, 4}, {8, 4, 2}};

bool Round(PrimitiveType type) {
    return type != PrimitiveType::Box && type != PrimitiveType::Plane && type != PrimitiveType::Quad;
}
}  // namespace

Bounds Mesh::bounds() const {
    if (positions.empty()) return {};
    Bounds b{positions.front(), positions.front()};
    for (const Vector3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

Mesh Mesh::Generate(PrimitiveType type) { return Generate(type, 0); }

Mesh Mesh::Generate(PrimitiveType type, int detail) {
    const RoundSegments& level = kDetail[static_cast<std::size_t>(std::clamp(detail, 0, kPrimitiveDetails - 1))];
    const int segments = level.around;
    const int rings = level.sphereRings;
    const int capRings = level.capRings;
    Mesh mesh;
    detail::PrimitiveBuilder build(mesh);
    switch (type) {
        case PrimitiveType::Box:
            build.Box();
            break;
        case PrimitiveType::Sphere:
            build.Sphere(segments, rings);
            break;
        case PrimitiveType::Cylinder:
            build.Cylinder(segments);
            break;
        case PrimitiveType::Capsule:
            build.Capsule(segments, capRings);
            break;
        case PrimitiveType::Plane:
            build.Plane(kPlaneCells);
            break;
        case PrimitiveType::Quad:
            build.Quad();
            break;
        case PrimitiveType::Cone:
            build.Cone(segments);
            break;
        case PrimitiveType::Dome:
            build.Dome(segments, rings / 2);
            break;
        case PrimitiveType::Torus:
            // A multiple of four round the tube keeps its top, bottom and sides where they are.
            build.Torus(segments, (segments / 2 + 3) / 4 * 4);
            break;
    }
    return mesh;
}

const std::shared_ptr<const Mesh>& Mesh::Primitive(PrimitiveType type) {
    static std::array<std::shared_ptr<const Mesh>, kPrimitiveTypeCount> cache;
    auto& slot = cache[static_cast<size_t>(type)];
    if (!slot) slot = std::make_shared<const Mesh>(Generate(type));
    return slot;
}

const std::shared_ptr<const Mesh>& Mesh::Primitive(PrimitiveType type, int detail) {
    if (detail <= 0 || !Round(type)) return Primitive(type);
    static std::array<std::array<std::shared_ptr<const Mesh>, kPrimitiveTypeCount>, kPrimitiveDetails> cache;
    const int level = std::min(detail, kPrimitiveDetails - 1);
    auto& slot = cache[static_cast<std::size_t>(level)][static_cast<std::size_t>(type)];
    if (!slot) slot = std::make_shared<const Mesh>(Generate(type, level));
    return slot;
}

}  // namespace engine
