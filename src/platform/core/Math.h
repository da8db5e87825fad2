#pragma once
// Math: the vector, quaternion and colour types of the engine, spelled as GLSL spells them.

#include <cstdint>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// A colour is not a Vector4 so that asset fields can tell them apart.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// The critically damped spring step common engines call SmoothDamp (no speed limit); it stops on
// the target rather than overshoot it.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt);

namespace detail {
Quaternion EulerDegreesAnyAxes(const Vector3& degrees);
inline bool IsPlusZero(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof(bits));
    return bits == 0;
}
}  // namespace detail

// Euler angles in degrees, applied Z then X then Y as the authoring tools of our assets do.
// Inline: spinning models build one a frame each, and a quaternion returned from a call comes back
// in two halves that the caller stalls on gluing together.
inline Quaternion EulerDegrees(const Vector3& degrees) {
    // A turn about y alone: the other two factors are exactly what angleAxis makes of +0, so only
    // their sines and cosines are skipped, not the products (the bits stay those of the full product).
    if (detail::IsPlusZero(degrees.x) && detail::IsPlusZero(degrees.z)) {
        const Quaternion identity(1.0f, 0.0f, 0.0f, 0.0f);
        return glm::angleAxis(degrees.y * kDeg2Rad, Vector3(0, 1, 0)) * identity * identity;
    }
    return detail::EulerDegreesAnyAxes(degrees);
}
Vector3 ToEulerDegrees(const Quaternion& q);

}  // namespace engine
