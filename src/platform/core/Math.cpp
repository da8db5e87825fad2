/*
 * Moves a point toward a target as a damped spring, and converts between Euler angles in degrees
 * and quaternions. Both conversions must keep the same Y * X * Z product, or angles would not
 * survive the round trip.
 */
#include "platform/core/Math.h"

#include <cmath>

namespace engine {

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt) {
    const float time = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    const float omega = 2.0f / time;
    const float x = omega * dt;
    // Approximates exp(-x) by a polynomial: at smoothTime 0.5 and dt 0.25, omega is 4, x is 1 and
    // e is about 0.368.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + omega * change) * dt;
    // The caller must keep `velocity` between steps; the next step starts from it.
    velocity = (velocity - omega * temp) * e;
    Vector3 result = target + (change + temp) * e;
    if (glm::dot(target - current, result - target) > 0.0f) {  // passed the target: stop on it
        result = target;
        velocity = Vector3(0.0f);
    }
    return result;
}

Quaternion detail::EulerDegreesAnyAxes(const Vector3& d) {
    const Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 ToEulerDegrees(const Quaternion& q) {
    // Inverse of EulerDegrees (Y * X * Z order).
    const Matrix4 m = glm::mat4_cast(q);
    const float sx = -m[2][1];
    float x = 0, y = 0, z = 0;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, y and z turn about the same axis, so z is set to 0 and y
        // takes both: (90, 30, 10) comes back as (90, 20, 0).
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.0f);
        if (r < 0) r += 360.0f;
        return r;
    };
    return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

}  // namespace engine
