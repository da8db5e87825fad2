#pragma once
// PrimitiveBuilder: fills a Mesh with one generated primitive shape.

#include "platform/render/Mesh.h"

namespace engine::detail {

class PrimitiveBuilder {
public:
    explicit PrimitiveBuilder(Mesh& mesh) : mesh_(mesh) {}

    void Box();
    void Sphere(int segments, int rings);
    void Cylinder(int segments);
    void Capsule(int segments, int ringsPerCap);
    void Plane(int cells);
    void Quad();
    void Cone(int segments);
    void Dome(int segments, int rings);
    void Torus(int segments, int tubeSegments);

private:
    std::uint16_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv);
    // Adds the triangle, swapping b and c when needed so that it faces along `outward`.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, const Vector3& outward);
    void Face(const Vector3& center, const Vector3& u, const Vector3& v, const Vector3& n);
    void Disc(float y, float radius, int segments, bool up);
    // A surface of revolution about y from rows of (radius, height, normal) profiles.
    struct ProfilePoint {
        float radius;
        float y;
        Vector2 normal;  // (radial, y)
        float v;
    };
    void Revolve(const ProfilePoint* profile, int count, int segments);

    Mesh& mesh_;
};

}  // namespace engine::detail
