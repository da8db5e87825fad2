#include "platform/core/Math.h"

#include <cmath>

namespace engine {

Quaternion EulerDegrees(const Vector3& d) {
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
