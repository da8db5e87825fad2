/*
 * Rasterises shapes into a float RGBA buffer and turns the result into an 8-bit bitmap. Both Fill
 * overloads end in Blend, which lays colour over what is there, so later fills cover earlier ones.
 * Colours stay multiplied by alpha until ToBitmap divides it out again.
 */
#include "sprites/Painter.h"

#include <algorithm>
#include <cmath>

namespace sprites {

Painter::Painter(int width, int height)
    : width_(width), height_(height), premultiplied_(static_cast<std::size_t>(width * height) * 4, 0.0f) {}

void Painter::Blend(std::size_t index, const Color& color, float coverage) {
    const float a = color.a * coverage;
    // Also drops fully transparent paint, which would leave the pixel unchanged anyway.
    if (a <= 0.0f) return;
    float* px = &premultiplied_[index * 4];
    const float keep = 1.0f - a;
    // The colour is multiplied by its own alpha here, so callers pass straight colours. Red 1 at a
    // = 0.5 over opaque red 0 gives 0.5 + 0 * 0.5 = 0.5, and alpha 0.5 + 1 * 0.5 = 1.
    px[0] = color.r * a + px[0] * keep;
    px[1] = color.g * a + px[1] * keep;
    px[2] = color.b * a + px[2] * keep;
    px[3] = a + px[3] * keep;
}

void Painter::Fill(const Shape& shape, const Color& color) {
    Fill(shape, Paint([color](Vector2) { return color; }));
}

void Painter::Fill(const Shape& shape, const Paint& paint) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // A pixel is covered by how far its centre lies inside the edge, one pixel wide.
            const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            // Skipping here also means the paint function runs only for pixels the shape touches.
            if (coverage <= 0.0f) continue;
            Blend(static_cast<std::size_t>(y * width_ + x), paint(p), coverage);
        }
    }
}

void Painter::Place(const Painter& other, int x0, int y0) {
    for (int y = 0; y < other.height_; ++y) {
        for (int x = 0; x < other.width_; ++x) {
            const int tx = x0 + x;
            const int ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            const auto from = static_cast<std::size_t>(y * other.width_ + x) * 4;
            const auto to = static_cast<std::size_t>(ty * width_ + tx) * 4;
            // Replaces all four channels instead of blending, so transparent pixels of `other`
            // erase what was drawn beneath them.
            std::copy_n(&other.premultiplied_[from], 4, &premultiplied_[to]);
        }
    }
}

engine::Bitmap Painter::ToBitmap() const {
    engine::Bitmap bitmap;
    bitmap.width = width_;
    bitmap.height = height_;
    bitmap.rgba.resize(bitmap.byteSize());
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < premultiplied_.size(); i += 4) {
        const float a = premultiplied_[i + 3];
        // An untouched pixel has alpha 0; using 0 here avoids the division and writes it as
        // transparent black.
        const float unmul = a > 0.0f ? 1.0f / a : 0.0f;
        bitmap.rgba[i + 0] = byte(premultiplied_[i + 0] * unmul);
        bitmap.rgba[i + 1] = byte(premultiplied_[i + 1] * unmul);
        bitmap.rgba[i + 2] = byte(premultiplied_[i + 2] * unmul);
        bitmap.rgba[i + 3] = byte(a);
    }
    return bitmap;
}

Painter::Paint Painter::LinearGradient(Vector2 a, Vector2 b, const Color& from, const Color& to) {
    const Vector2 ab = b - a;
    // The floor avoids dividing by zero when a equals b; the dot product is then 0 too, so the
    // whole picture sits at the `from` end.
    const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
    return [=](Vector2 p) { return engine::Lerp(from, to, engine::Clamp01(glm::dot(p - a, ab) / len2)); };
}

}  // namespace sprites
