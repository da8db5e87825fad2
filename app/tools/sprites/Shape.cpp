/*
 * Builds 2D regions as closures that map a point to a signed distance. Primitives compute the
 * distance directly, while combinators and transforms wrap copies of their operands, so a result
 * never depends on the lifetime of the shapes it came from. Nothing is evaluated until a point is
 * asked for, and then the call runs down through the nested closures. Transforms leave the shape
 * alone and move the query point the opposite way.
 */
#include "sprites/Shape.h"

#include <algorithm>
#include <cmath>

namespace sprites {

namespace {

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 pa = p - a;
    const Vector2 ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // h is how far along the segment the nearest point lies, clamped to its ends. A segment of
    // zero length takes h = 0 and becomes the distance to a.
    const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

}  // namespace

Shape Shape::Circle(Vector2 center, float radius) {
    return Shape([=](Vector2 p) { return glm::length(p - center) - radius; });
}

Shape Shape::Ellipse(Vector2 center, Vector2 radii) {
    // Scaled circle distance, corrected by the gradient length: close enough for flat art.
    return Shape([=](Vector2 p) {
        const Vector2 q = (p - center) / radii;
        const float k = glm::length(q);
        // At the exact centre the gradient below would divide by zero, so the depth is given as
        // the shorter radius.
        if (k <= 0.0f) return -std::min(radii.x, radii.y);
        // With radii (20, 10) and a point 40 right of the centre, q is (2, 0), k is 2 and the
        // gradient length 0.05, so the result is 1 / 0.05 = 20, the true gap.
        const Vector2 grad = q / (radii * k);
        return (k - 1.0f) / glm::length(grad);
    });
}

Shape Shape::Ring(Vector2 center, float radius, float thickness) {
    return Shape([=](Vector2 p) { return std::abs(glm::length(p - center) - radius) - thickness * 0.5f; });
}

Shape Shape::RoundedRect(Vector2 min, Vector2 max, float radius) {
    const Vector2 center = (min + max) * 0.5f;
    const Vector2 half = (max - min) * 0.5f;
    // Corners can't be larger than half the shorter side: radius 50 on a 40 by 20 box becomes 10.
    const float r = std::min({radius, half.x, half.y});
    return Shape([=](Vector2 p) {
        const Vector2 q = glm::abs(p - center) - half + Vector2(r, r);
        // The first term measures the gap outside the inner box, the second the depth inside it;
        // at most one is non-zero. For a 40 by 20 box with r = 0, the centre gives q = (-20, -10)
        // and a distance of -10.
        return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    });
}

Shape Shape::Segment(Vector2 a, Vector2 b, float thickness) {
    return Shape([=](Vector2 p) { return SegmentDistance(p, a, b) - thickness * 0.5f; });
}

Shape Shape::Polyline(std::initializer_list<Vector2> points, float thickness) {
    std::vector<Vector2> pts(points);
    return Shape([pts, thickness](Vector2 p) {
        // With fewer than two points the loop never runs and this huge distance remains, so
        // nothing is drawn.
        float d = 1e9f;
        for (std::size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]));
        return d - thickness * 0.5f;
    });
}

Shape Shape::Polygon(std::vector<Vector2> pts) {
    return Shape([pts = std::move(pts)](Vector2 p) {
        float d = 1e9f;
        bool inside = false;
        // j starts at the last vertex so that the closing edge is included without repeating the
        // first point.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vector2 a = pts[j];
            const Vector2 b = pts[i];
            d = std::min(d, SegmentDistance(p, a, b));
            // Flips once for every edge that a ray from p towards +x crosses; an odd count means
            // inside. The first test needs the edge's ends on opposite sides of p.y, which also
            // rules out horizontal edges and so a zero divisor.
            if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
        }
        return inside ? -d : d;
    });
}

Shape Shape::Star(Vector2 center, float outer, float inner, int points, float turnDegrees) {
    std::vector<Vector2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // The -90 makes the first outer tip point up, as y grows downwards. Five points give ten
        // vertices 36 degrees apart, alternating outer and inner.
        const float angle = (turnDegrees - 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points)) *
                            engine::kDeg2Rad;
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back(center + Vector2(std::cos(angle), std::sin(angle)) * r);
    }
    return Polygon(std::move(pts));
}

Shape Shape::Arc(Vector2 center, float radius, float thickness, float fromDegrees, float toDegrees) {
    const float from = fromDegrees * engine::kDeg2Rad;
    const float to = toDegrees * engine::kDeg2Rad;
    const Vector2 a = center + Vector2(std::cos(from), -std::sin(from)) * radius;
    const Vector2 b = center + Vector2(std::cos(to), -std::sin(to)) * radius;
    return Shape([=](Vector2 p) {
        const Vector2 q = p - center;
        // atan2 answers between -180 and 180 degrees, so whole turns are added until the angle
        // reaches `from`. For an arc from 90 to 270, a point at -135 becomes 225 and falls within
        // the sweep.
        float angle = std::atan2(-q.y, q.x);
        while (angle < from) angle += 2.0f * engine::kPi;
        if (angle <= to) return std::abs(glm::length(q) - radius) - thickness * 0.5f;
        // Beyond the sweep the nearest part is one of the two ends, which gives the arc round
        // caps.
        return std::min(glm::length(p - a), glm::length(p - b)) - thickness * 0.5f;
    });
}

Shape Shape::operator|(const Shape& other) const {
    return Shape([a = *this, b = other](Vector2 p) { return std::min(a(p), b(p)); });
}

Shape Shape::operator-(const Shape& other) const {
    // Negating b swaps its inside and outside, so this intersects a with everything that is not b.
    return Shape([a = *this, b = other](Vector2 p) { return std::max(a(p), -b(p)); });
}

Shape Shape::operator&(const Shape& other) const {
    return Shape([a = *this, b = other](Vector2 p) { return std::max(a(p), b(p)); });
}

Shape Shape::Grown(float pixels) const {
    return Shape([a = *this, pixels](Vector2 p) { return a(p) - pixels; });
}

Shape Shape::Moved(Vector2 by) const {
    return Shape([a = *this, by](Vector2 p) { return a(p - by); });
}

Shape Shape::Turned(Vector2 center, float degrees) const {
    // The angle is negated because the query point is turned back into the unturned shape's frame.
    const float c = std::cos(-degrees * engine::kDeg2Rad);
    const float s = std::sin(-degrees * engine::kDeg2Rad);
    return Shape([a = *this, center, c, s](Vector2 p) {
        const Vector2 q = p - center;
        return a(center + Vector2(q.x * c - q.y * s, q.x * s + q.y * c));
    });
}

Shape Shape::SqueezedX(float centerX, float scale) const {
    // Keeps the division below finite; a scale of 0 or less leaves a sliver 1% wide.
    const float k = std::max(scale, 0.01f);
    // Multiplying by k undoes the stretch of x. A circle of radius 10 squeezed by 0.5 about its
    // centre is asked at 14 for a point 7 to the right: 4 * 0.5 = 2, the gap to the new edge at 5.
    return Shape([a = *this, centerX, k](Vector2 p) { return a({centerX + (p.x - centerX) / k, p.y}) * k; });
}

}  // namespace sprites
