#include "platform/render/Mesh.h"

#include "platform/render/detail/PrimitiveBuilder.h"

#include <array>

namespace engine {

namespace {
constexpr int kRoundSegments = 24;
constexpr int kSphereRings = 16;
constexpr int kCapsuleCapRings = 8;
constexpr int kPlaneCells = 10;  // the world bend needs vertices along the ground
// The coarse round shapes: at a few pixels across, half the segments differ by a fraction of one.
constexpr int kCoarseDivisor = 2;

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

Mesh Mesh::Generate(PrimitiveType type) { return Generate(type, 1); }

Mesh Mesh::Generate(PrimitiveType type, int divisor) {
    const int segments = kRoundSegments / divisor;
    const int rings = kSphereRings / divisor;
    const int capRings = kCapsuleCapRings / divisor;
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

const std::shared_ptr<const Mesh>& Mesh::CoarsePrimitive(PrimitiveType type) {
    if (!Round(type)) return Primitive(type);
    static std::array<std::shared_ptr<const Mesh>, kPrimitiveTypeCount> cache;
    auto& slot = cache[static_cast<size_t>(type)];
    if (!slot) slot = std::make_shared<const Mesh>(Generate(type, kCoarseDivisor));
    return slot;
}

}  // namespace engine
