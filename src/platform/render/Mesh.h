#pragma once
// Mesh: triangle geometry in the arrays a GPU takes (positions, normals, uvs, 16-bit indices),
// made in code; the engine's models are generated primitives.

#include "platform/core/Math.h"
#include "platform/object/EnumTraits.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// Sizes match the usual engine primitives: Box 1×1×1, Sphere 1 across, Cylinder and Capsule
// 2 high and 1 across (axis y), Plane 10×10 in x/z facing +y, Quad 1×1 in x/y facing −z.
// Shaping parts for models: Cone 2 high and 1 across (apex at y = 1, like the Cylinder), Dome the
// upper half of the Sphere (flat side at y = 0), Torus 1 across with a tube 0.2 thick, about y.
enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Quad, Cone, Dome, Torus };
inline constexpr int kPrimitiveTypeCount = 9;
// Levels of detail of the round primitives: 0 is the full form, each further one coarser.
inline constexpr int kPrimitiveDetails = 3;

struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

class Mesh {
public:
    static constexpr std::string_view StaticTypeName() { return "Mesh"; }

    // NOTE: winding is that of a left-handed world (x right, y up, z forward): for every triangle
    // (a, b, c), cross(b − a, c − a) points along the outward normal, so a face seen from outside
    // is clockwise. A GL renderer that flips z into its view space culls with glFrontFace(GL_CW).
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint16_t> indices;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    Bounds bounds() const;

    // A new mesh of the primitive.
    static Mesh Generate(PrimitiveType type);
    // The process-wide shared copy of each primitive, made on first use.
    static const std::shared_ptr<const Mesh>& Primitive(PrimitiveType type);
    // The same shape in fewer segments at `detail` 1 and 2, for round pieces seen small; Box, Plane
    // and Quad are their own coarse forms. Made on first use and shared like the full form.
    static const std::shared_ptr<const Mesh>& Primitive(PrimitiveType type, int detail);

private:
    static Mesh Generate(PrimitiveType type, int detail);
};

}  // namespace engine

LANES_ENUM_NAMES(engine::PrimitiveType, {"Box", engine::PrimitiveType::Box}, {"Sphere", engine::PrimitiveType::Sphere},
                 {"Cylinder", engine::PrimitiveType::Cylinder}, {"Capsule", engine::PrimitiveType::Capsule},
                 {"Plane", engine::PrimitiveType::Plane}, {"Quad", engine::PrimitiveType::Quad},
                 {"Cone", engine::PrimitiveType::Cone}, {"Dome", engine::PrimitiveType::Dome},
                 {"Torus", engine::PrimitiveType::Torus});
