#pragma once
// Sprite: a named picture — its size in pixels and where it sits in its texture (an atlas rect),
// optionally a grid of equal frames (a flipbook). Loaded from sprites/<name>.json.

#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Sprite {
public:
    static constexpr std::string_view StaticTypeName() { return "Sprite"; }

    Sprite() = default;
    Sprite(std::string_view name, Vector2 size);

    const std::string& name() const { return name_; }
    // The image file the renderer loads (sprites/<texture>.png); defaults to the sprite's name.
    const std::string& texture() const { return texture_; }
    // Size of one frame in pixels; UI images take it as their native size.
    Vector2 size() const { return size_; }
    // (x, y, width, height) in texture pixels, origin at the image's top-left as files store it.
    Vector4 rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    int frameCount() const { return frames_; }
    int columns() const { return columns_; }
    // The rect of frame `index` (wrapped into range), frames running left to right, top to bottom.
    Vector4 FrameRect(int index) const;

    // Loader of sprites/<name>.json: {"size": [w, h], "texture": "...", "rect": [x, y, w, h],
    // "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "frames": 64, "columns": 8}.
    static std::shared_ptr<Sprite> Load(std::string_view name);
    static void Reflect();

private:
    void Normalise(std::string_view file);

    std::string name_;
    std::string texture_;
    Vector2 size_{0, 0};
    Vector4 rect_{0, 0, 0, 0};
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    int frames_ = 1;
    int columns_ = 1;
};

}  // namespace engine
