#pragma once
// Shape: a 2D region as a signed distance in pixels (negative inside), so edges come out
// anti-aliased at any size; built from primitives and combined by union, cut and intersection.

#include "platform/core/Math.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace sprites {

using engine::Vector2;

class Shape {
public:
    using Distance = std::function<float(Vector2)>;

    Shape() = default;
    explicit Shape(Distance distance) : distance_(std::move(distance)) {}

    float operator()(Vector2 p) const { return distance_ ? distance_(p) : 1e9f; }

    static Shape Circle(Vector2 center, float radius);
    static Shape Ellipse(Vector2 center, Vector2 radii);
    static Shape Ring(Vector2 center, float radius, float thickness);
    // Axis-aligned box from its two corners with rounded corners of `radius`.
    static Shape RoundedRect(Vector2 min, Vector2 max, float radius);
    static Shape Rect(Vector2 min, Vector2 max) { return RoundedRect(min, max, 0.0f); }
    // A stroke from a to b with round caps.
    static Shape Segment(Vector2 a, Vector2 b, float thickness);
    // A polyline stroke through the points with round joints.
    static Shape Polyline(std::initializer_list<Vector2> points, float thickness);
    // A simple polygon (either winding).
    static Shape Polygon(std::vector<Vector2> points);
    static Shape Star(Vector2 center, float outer, float inner, int points, float turnDegrees = 0.0f);
    // The part of a ring between two angles (degrees, counter-clockwise from +x, y down the picture).
    static Shape Arc(Vector2 center, float radius, float thickness, float fromDegrees, float toDegrees);

    Shape operator|(const Shape& other) const;  // union
    Shape operator-(const Shape& other) const;  // this with other cut away
    Shape operator&(const Shape& other) const;  // intersection
    // Grown (positive) or shrunk (negative) by `pixels`.
    Shape Grown(float pixels) const;
    Shape Moved(Vector2 by) const;
    // Turned about `center` by `degrees` (clockwise as the picture is seen).
    Shape Turned(Vector2 center, float degrees) const;
    // Squeezed horizontally about x = `centerX` (scale in (0, 1]); distances stay conservative.
    Shape SqueezedX(float centerX, float scale) const;

private:
    Distance distance_;
};

}  // namespace sprites
