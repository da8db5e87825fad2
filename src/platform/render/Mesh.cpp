#include "platform/render/Mesh.h"

#include "platform/render/detail/PrimitiveBuilder.h"

#include <array>

namespace engine {

namespace {
constexpr int kRoundSegments = 24;
constexpr int kSphereRings = 16;
constexpr int kCapsuleCapRings = 8;
constexpr int kPlaneCells = 10;  // the world bend needs vertices along the ground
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

Mesh Mesh::Generate(PrimitiveType type) {
    Mesh mesh;
    detail::PrimitiveBuilder build(mesh);
    switch (type) {
        case PrimitiveType::Box:
            build.Box();
            break;
        case PrimitiveType::Sphere:
            build.Sphere(kRoundSegments, kSphereRings);
            break;
        case PrimitiveType::Cylinder:
            build.Cylinder(kRoundSegments);
            break;
        case PrimitiveType::Capsule:
            build.Capsule(kRoundSegments, kCapsuleCapRings);
            break;
        case PrimitiveType::Plane:
            build.Plane(kPlaneCells);
            break;
        case PrimitiveType::Quad:
            build.Quad();
            break;
        case PrimitiveType::Cone:
            build.Cone(kRoundSegments);
            break;
        case PrimitiveType::Dome:
            build.Dome(kRoundSegments, kSphereRings / 2);
            break;
        case PrimitiveType::Torus:
            build.Torus(kRoundSegments, kRoundSegments / 2);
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

}  // namespace engine
