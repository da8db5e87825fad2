/*
 * Turns an image's sprite, rect and fill settings into a UI mesh. BuildMesh takes the rect from
 * drawRect, then picks one of three shapes: a nine-quad slice, a radial fan, or a single quad that
 * may be cropped. Positions are in the rect's own units, and texture coordinates run from 0 to 1
 * from the lower-left corner. Each build clears the mesh first, so an image with nothing to show
 * leaves it empty.
 */
#include "platform/ui/Image.h"

#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Where a ray from the centre of the unit square (−0.5..0.5) at `degrees` leaves it.
Vector2 SquareEdge(float degrees) {
    const float a = degrees * kDeg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    // Scaling by the larger component puts the point on the border: 45° gives (0.5, 0.5) and 0°
    // gives (0.5, 0). That component of a unit vector is at least about 0.7, so the division can't
    // fail.
    return d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -45 stays -45 and needs the full turn added to become
    // 315.
    return w < 0 ? w + 360.0f : w;
}

}  // namespace

void Image::SetSprite(std::string_view name) {
    // A failed load also drops the sprite shown before.
    sprite_ = Resources::Load<Sprite>(name);
    if (!sprite_) {
        Log::Warning("'{}': no sprite named '{}' (sprites/{}.json); the image shows its colour only", this->name(),
                     name, name);
    }
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    // With both anchors at one point there is no stretch between them, so the size delta alone
    // sets the size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite_->size());
}

Rect Image::drawRect() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    // Both heights are divisors below, so a flat sprite or rect keeps the full rect.
    if (!preserveAspect_ || !sprite_ || sprite_->size().y <= 0 || r.height <= 0) return r;
    const float spriteRatio = sprite_->size().x / sprite_->size().y;
    const float rectRatio = r.width / r.height;
    // The wider shape keeps its width and loses height, the other way round otherwise. A 200×100
    // sprite in a 100×100 rect has ratio 2 against 1, so the height becomes 50. The pivot shares
    // out the spare 50: at 0.5 the picture moves up by 25, at 0 it stays on the bottom edge.
    if (spriteRatio > rectRatio) {
        const float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * rt->pivot().y;
    } else {
        const float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * rt->pivot().x;
    }
    return r;
}

void Image::BuildMesh(UIMesh& out) const {
    out.Clear();
    // Room for the largest image mesh (a sliced one: nine quads), so that a reused mesh stops
    // allocating after its first build.
    out.vertices.reserve(36);
    out.indices.reserve(54);
    const Rect r = drawRect();
    // Slicing ignores the fill settings. Without a sprite or a border, a sliced image falls
    // through to the plain quad.
    if (type_ == ImageType::Sliced && sprite_ && sliceBorder_ > 0.0f) {
        BuildSliced(r, out);
        return;
    }
    const float f = type_ == ImageType::Filled ? fillAmount_ : 1.0f;
    if (f <= 0.0f) return;
    if (type_ == ImageType::Filled && fillMethod_ == FillMethod::Radial360) {
        BuildRadial(r, out);
        return;
    }
    // The same fractions set both position and texture coordinates, so a partial fill crops the
    // picture instead of squeezing it. A horizontal fill of 0.25 from the right covers 0.75 to 1
    // in both.
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    const bool fromFarEnd = fillOrigin_ == 1;  // right, or top
    if (type_ == ImageType::Filled && fillMethod_ == FillMethod::Horizontal) {
        if (fromFarEnd) {
            u0 = 1.0f - f;
        } else {
            u1 = f;
        }
    } else if (type_ == ImageType::Filled && fillMethod_ == FillMethod::Vertical) {
        if (fromFarEnd) {
            v0 = 1.0f - f;
        } else {
            v1 = f;
        }
    }
    const auto at = [&](float u, float v) { return UIVertex{{r.x + r.width * u, r.y + r.height * v}, {u, v}}; };
    out.AddQuad(at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1));
}

void Image::BuildSliced(const Rect& r, UIMesh& out) const {
    const Vector2 size = sprite_->size();
    // NOTE: the band is the same on every side, so one factor keeps the corners round.
    const float border = std::min({sliceBorder_, r.width * 0.5f, r.height * 0.5f});
    const float x[4] = {r.x, r.x + border, r.x + r.width - border, r.x + r.width};
    const float y[4] = {r.y, r.y + border, r.y + r.height - border, r.y + r.height};
    // Texture bands use the full border even when the drawn band was shrunk, so a small rect shows
    // whole corners at a smaller size. With a border of 20, a 100-wide sprite and a rect 30 wide
    // and taller than that, the drawn band is 15 while the texture band stays 0.2, and the middle
    // column has no width. The cap at 0.5 keeps opposite bands from crossing.
    const float bu = size.x > 0.0f ? std::min(sliceBorder_ / size.x, 0.5f) : 0.0f;
    const float bv = size.y > 0.0f ? std::min(sliceBorder_ / size.y, 0.5f) : 0.0f;
    const float u[4] = {0.0f, bu, 1.0f - bu, 1.0f};
    const float v[4] = {0.0f, bv, 1.0f - bv, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const auto at = [&](int c, int k) { return UIVertex{{x[c], y[k]}, {u[c], v[k]}}; };
            out.AddQuad(at(col, row), at(col + 1, row), at(col + 1, row + 1), at(col, row + 1));
        }
    }
}

void Image::BuildRadial(const Rect& r, UIMesh& out) const {
    // A fan from the centre, worked out on the unit square and stretched over the rect.
    static constexpr float kOriginAngle[] = {270.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    // Clamping keeps any stored origin inside the table. Angles grow counterclockwise, hence the
    // negative direction for a clockwise fill.
    const float start = kOriginAngle[std::clamp(fillOrigin_, 0, 3)];
    const float dir = fillClockwise_ ? -1.0f : 1.0f;
    const float sweep = fillAmount_ * 360.0f;

    // Six is the most there can be: the start, four corners and the end.
    std::array<float, 6> steps{};  // distances along the sweep: start, corners passed, end
    int count = 0;
    steps[static_cast<size_t>(count++)] = 0.0f;
    std::array<float, 4> corners{};
    int cornerCount = 0;
    for (const float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Corners the sweep passes need their own vertex, or a straight edge would cut them off.
        // From the top (90°), clockwise at fill 0.5, the sweep is 180: the corners at 45° and 315°
        // lie 45 and 135 along it and are kept, while those at 135° and 225° come out at 315 and
        // 225 and are skipped. The steps are 0, 45, 135, 180.
        const float s = Wrap360(dir * (corner - start));
        // Strict bounds leave out a corner that falls exactly on the start or the end, which would
        // only add an empty triangle.
        if (!(s > 0.0f && s < sweep)) continue;
        // Insertion in order; std::sort over a part of the array trips GCC 12's bounds warning.
        int at = cornerCount++;
        // The fan needs rising distances, but the fixed corner order doesn't give them: a full
        // clockwise turn from the top yields 45, 315, 225, 135.
        while (at > 0 && corners[static_cast<size_t>(at - 1)] > s) {
            corners[static_cast<size_t>(at)] = corners[static_cast<size_t>(at - 1)];
            --at;
        }
        corners[static_cast<size_t>(at)] = s;
    }
    for (int i = 0; i < cornerCount; ++i) steps[static_cast<size_t>(count++)] = corners[static_cast<size_t>(i)];
    steps[static_cast<size_t>(count++)] = sweep;

    const auto place = [&](const Vector2& unit) {
        // The unit square is centred on zero, so positions scale around the rect's centre and
        // texture coordinates shift by a half.
        return UIVertex{r.center() + unit * r.size(), unit + Vector2(0.5f, 0.5f)};
    };
    const auto center = static_cast<std::uint16_t>(out.vertices.size());
    out.vertices.push_back(place({0, 0}));
    for (int i = 0; i < count; ++i)
        out.vertices.push_back(place(SquareEdge(start + dir * steps[static_cast<size_t>(i)])));
    // Rim points follow the centre vertex, so point i sits at center + i, and `count` points make
    // count - 1 triangles.
    for (int i = 1; i < count; ++i) {
        out.indices.insert(out.indices.end(), {center, static_cast<std::uint16_t>(center + i),
                                               static_cast<std::uint16_t>(center + i + 1)});
    }
}

void Image::Reflect() {
    // Fill amount and slice border go through their setters; the other fields are stored as given,
    // which is why BuildRadial clamps the origin itself.
    TypeRegistry::Instance()
        .RegisterDerived<Image, Graphic>()
        .Field("sprite", &Image::sprite_)
        .Field("type", &Image::type_)
        // NOTE: "type" also names the component in an asset, so assets set the image type by this name.
        .Field("imageType", &Image::type_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Property<float>("fillAmount", [](Image& i, float f) { i.SetFillAmount(f); })
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("preserveAspect", &Image::preserveAspect_)
        .Property<float>("sliceBorder", [](Image& i, float b) { i.SetSliceBorder(b); });
}

}  // namespace engine
