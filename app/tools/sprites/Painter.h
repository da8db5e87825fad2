#pragma once
// Painter: a picture being drawn — shapes filled with colour (or a colour that varies over the
// picture) and laid over what is there; sampled at pixel centres, edges covered by distance.

#include "sprites/Shape.h"

#include "platform/core/Math.h"
#include "platform/image/Bitmap.h"

#include <functional>
#include <vector>

namespace sprites {

using engine::Color;

class Painter {
public:
    using Paint = std::function<Color(Vector2)>;

    Painter(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    Vector2 center() const { return size() * 0.5f; }

    void Fill(const Shape& shape, const Color& color);
    void Fill(const Shape& shape, const Paint& paint);
    // A straight-alpha RGBA bitmap of what is drawn; 8 bits a channel, rounded.
    engine::Bitmap ToBitmap() const;
    // Copies `other` (drawn at `other`'s size) into this picture with its top-left at (x, y).
    void Place(const Painter& other, int x, int y);

    // A colour running from `from` at point a to `to` at point b.
    static Paint LinearGradient(Vector2 a, Vector2 b, const Color& from, const Color& to);

private:
    void Blend(std::size_t index, const Color& color, float coverage);

    int width_ = 0;
    int height_ = 0;
    std::vector<float> premultiplied_;  // RGBA, alpha multiplied in, rows top to bottom
};

}  // namespace sprites
