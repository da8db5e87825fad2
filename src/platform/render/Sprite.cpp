/*
 * Loads sprite descriptions from JSON and works out where each frame lies in the texture. Load
 * reads the fields over the class defaults, then Normalise repairs bad values and derives missing
 * ones, and a sprite still without a size is rejected. FrameRect relies on that repair, as it
 * divides by columns_.
 */
#include "platform/render/Sprite.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"

namespace engine {

Sprite::Sprite(std::string_view name, Vector2 size)
    : name_(name), texture_(name), size_(size), rect_(0, 0, size.x, size.y) {}

Vector4 Sprite::FrameRect(int index) const {
    if (frames_ <= 1) return rect_;
    index %= frames_;
    // The remainder keeps its sign in C++: with 8 frames, index -1 stays -1 and becomes 7 here.
    if (index < 0) index += frames_;
    // With 4 columns and 32 x 32 frames, index 6 is column 2, row 1, which is offset (64, 32) from
    // the rect's corner.
    const int col = index % columns_;
    const int row = index / columns_;
    return {rect_.x + static_cast<float>(col) * size_.x, rect_.y + static_cast<float>(row) * size_.y, size_.x, size_.y};
}

void Sprite::Normalise(std::string_view file) {
    if (frames_ < 1) {
        Log::Error("{}: \"frames\" is {}; it must be at least 1, using 1", file, frames_);
        frames_ = 1;
    }
    // Checked after frames_ is repaired, since that is the upper bound; a 0 here would divide by
    // zero below.
    if (columns_ < 1 || columns_ > frames_) {
        const int fixed = columns_ < 1 ? 1 : frames_;
        Log::Error("{}: \"columns\" is {}; it must be 1..frames ({}), using {}", file, columns_, frames_, fixed);
        columns_ = fixed;
    }
    // Rounded up so that a part-filled last row counts: 10 frames in 4 columns give 13 / 4 = 3
    // rows.
    const int rows = (frames_ + columns_ - 1) / columns_;
    if (size_.x <= 0 || size_.y <= 0) {
        // The atlas rect alone is enough for a single picture.
        if (rect_.z > 0 && rect_.w > 0) {
            size_ = {rect_.z / static_cast<float>(columns_), rect_.w / static_cast<float>(rows)};
        }
    }
    // The other way round, the rect is sized from the grid: 64 frames of 32 x 32 in 8 columns
    // cover 256 x 256. With neither given, both stay zero and Load refuses the sprite.
    if (rect_.z <= 0 || rect_.w <= 0) {
        rect_ = {rect_.x, rect_.y, size_.x * static_cast<float>(columns_), size_.y * static_cast<float>(rows)};
    }
    if (pixelsPerUnit_ <= 0) {
        Log::Error("{}: \"pixelsPerUnit\" must be positive, got {}; using 100", file, pixelsPerUnit_);
        pixelsPerUnit_ = 100.0f;
    }
    if (texture_.empty()) texture_ = name_;
}

void Sprite::Reflect() {
    TypeRegistry::Instance()
        .Register<Sprite>()
        .Field("texture", &Sprite::texture_)
        .Field("size", &Sprite::size_)
        .Field("rect", &Sprite::rect_)
        .Field("pivot", &Sprite::pivot_)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit_)
        .Field("frames", &Sprite::frames_)
        .Field("columns", &Sprite::columns_);
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view name) {
    const std::string file = "sprites/" + std::string(name) + ".json";
    // A sprite that cannot be located returns null without a log entry.
    if (!Resources::Locate("sprites", name, ".json")) return nullptr;
    const auto asset = Resources::LoadJson("sprites", name);
    const std::optional<nlohmann::json> json = asset ? std::optional<nlohmann::json>(asset->json) : std::nullopt;
    if (!json || !json->is_object()) {
        Log::Error("{}: expected a JSON object with at least \"size\": [w, h]; the sprite is left out", file);
        return nullptr;
    }
    // Lets a sprite load before RegisterRenderTypes has run; the result of Find is dereferenced
    // below.
    if (!TypeRegistry::Instance().Find<Sprite>()) Reflect();
    auto sprite = std::make_shared<Sprite>();
    sprite->name_ = name;
    FieldContext ctx(file);
    TypeRegistry::ReadFields(*TypeRegistry::Instance().Find<Sprite>(), sprite.get(), *json, ctx, name);
    sprite->Normalise(file);
    if (sprite->size_.x <= 0 || sprite->size_.y <= 0) {
        Log::Error("{}: the sprite has no size; set \"size\": [w, h] in pixels (or an atlas \"rect\")", file);
        return nullptr;
    }
    return sprite;
}

}  // namespace engine
