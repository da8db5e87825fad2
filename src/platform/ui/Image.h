#pragma once
// Image: a sprite (or, without one, a plain block of colour) filling its rect, optionally only
// partly filled — across, up, or round like a clock — for progress bars and timers, or sliced so
// that its corners keep their shape at any size (rounded buttons and panels).

#include "platform/object/EnumTraits.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIMesh.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace engine {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
    LANES_COMPONENT(Image)
public:
    Image() = default;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    // By asset name; an unknown name logs a warning and leaves no sprite (only the colour draws).
    void SetSprite(std::string_view name);

    ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    // Keeps the sprite's proportions inside the rect, placed by the pivot.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Sliced: the sprite's edge band, in its pixels, kept unstretched (one canvas unit a pixel,
    // shrunk to fit a rect smaller than two bands); the middle stretches.
    float sliceBorder() const { return sliceBorder_; }
    void SetSliceBorder(float pixels) { sliceBorder_ = std::max(pixels, 0.0f); }

    // Sizes the rect to the sprite's pixels (anchors collapse to anchorMin); nothing without a sprite.
    void SetNativeSize();

    // The part of the rect the picture covers (all of it unless the aspect is preserved).
    Rect drawRect() const;
    // The triangles to draw, in local space; `out` is cleared first. Empty at fill amount 0.
    void BuildMesh(UIMesh& out) const;

    static void Reflect();

private:
    void BuildRadial(const Rect& r, UIMesh& out) const;
    void BuildSliced(const Rect& r, UIMesh& out) const;

    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    float sliceBorder_ = 0.0f;
};

}  // namespace engine

LANES_ENUM_NAMES(engine::ImageType, {"Simple", engine::ImageType::Simple}, {"Filled", engine::ImageType::Filled},
                 {"Sliced", engine::ImageType::Sliced});
LANES_ENUM_NAMES(engine::FillMethod, {"Horizontal", engine::FillMethod::Horizontal},
                 {"Vertical", engine::FillMethod::Vertical}, {"Radial360", engine::FillMethod::Radial360});
