/*
 * Each specialization pairs a Pack that writes a value into the leading components and zeroes the
 * rest with an Unpack that narrows those same components back, so a tween can do its arithmetic on
 * one vector type. The two must agree on component order, since nothing in the vector records
 * which type it came from. Quaternions use two free functions rather than a specialization.
 */
#pragma once
// TweenValue: packs the value types a getter/setter tween can drive into the double four-vector a
// tween interpolates (doubles keep whole-number counters exact far beyond a float's 2^24).

#include "platform/core/Math.h"

#include <cmath>
#include <type_traits>

namespace engine::detail {

using TweenVec = glm::dvec4;

// Carries only the flag, so code has to test `supported` at compile time before it names Pack or
// Unpack for an arbitrary type.
template <class T>
struct TweenValue {
    static constexpr bool supported = false;
};

template <>
struct TweenValue<float> {
    static constexpr bool supported = true;
    static TweenVec Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const TweenVec& v) { return static_cast<float>(v.x); }
};

template <>
struct TweenValue<double> {
    static constexpr bool supported = true;
    static TweenVec Pack(double v) { return {v, 0, 0, 0}; }
    static double Unpack(const TweenVec& v) { return v.x; }
};

// Whole numbers are interpolated as reals and rounded on the way out.
template <>
struct TweenValue<int> {
    static constexpr bool supported = true;
    static TweenVec Pack(int v) { return {v, 0, 0, 0}; }
    // A bare cast would truncate, turning 2.9999 into 2. llround gives 3, and sends halves away
    // from zero: 2.5 becomes 3 and -2.5 becomes -3.
    static int Unpack(const TweenVec& v) { return static_cast<int>(std::llround(v.x)); }
};

template <>
struct TweenValue<Vector2> {
    static constexpr bool supported = true;
    static TweenVec Pack(const Vector2& v) { return {v.x, v.y, 0, 0}; }
    static Vector2 Unpack(const TweenVec& v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }
};

template <>
struct TweenValue<Vector3> {
    static constexpr bool supported = true;
    static TweenVec Pack(const Vector3& v) { return {v.x, v.y, v.z, 0}; }
    static Vector3 Unpack(const TweenVec& v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
    }
};

template <>
struct TweenValue<Color> {
    static constexpr bool supported = true;
    static TweenVec Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const TweenVec& v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z), static_cast<float>(v.w)};
    }
};

inline TweenVec PackQuaternion(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion UnpackQuaternion(const TweenVec& v) {
    // The constructor takes w first although the vector keeps it last. The components are not
    // normalized here.
    return Quaternion(static_cast<float>(v.w), static_cast<float>(v.x), static_cast<float>(v.y),
                      static_cast<float>(v.z));
}

}  // namespace engine::detail
