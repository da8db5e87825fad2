#pragma once
// ArtKit: the small vocabulary every piece of sprite art shares — colours by hex, a 128-unit
// design grid scaled to the picture, and outlined fills.

#include "sprites/Painter.h"

#include <cstdint>

namespace sprites {

constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(rgb & 0xFFu) / 255.0f, alpha};
}

// Art is drawn on a 128 × 128 grid and scaled to the picture's width.
class Grid {
public:
    explicit Grid(const Painter& painter) : k_(static_cast<float>(painter.width()) / 128.0f) {}
    Vector2 operator()(float x, float y) const { return {x * k_, y * k_}; }
    float operator()(float length) const { return length * k_; }

private:
    float k_ = 1.0f;
};

constexpr Color kInk = Hex(0x2B2140);  // outlines

// `shape` filled with `fill` over an outline `width` pixels wide in `outline`.
inline void FillOutlined(Painter& p, const Shape& shape, const Color& fill, float width, const Color& outline = kInk) {
    p.Fill(shape.Grown(width), outline);
    p.Fill(shape, fill);
}

}  // namespace sprites
