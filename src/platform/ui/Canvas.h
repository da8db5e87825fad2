#pragma once
// Canvas: the root of a screen-space UI drawn over the 3D view. It scales its reference layout to
// the screen, matching the width, the height or a blend of both, or expanding so the whole reference
// layout fits, and draws in sorting order.

#include "platform/core/Math.h"
#include "platform/object/EnumTraits.h"
#include "platform/object/Component.h"

#include <vector>

namespace engine {

class Graphic;

// How the reference layout meets a screen of another shape.
enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend the width's and the height's scale by matchWidthOrHeight
    Expand,              // the smaller scale: the reference rect always fits, the canvas grows the other way
};

class Canvas final : public Component {
    LANES_COMPONENT(Canvas)
public:
    Canvas() = default;
    bool ReceivesUpdates() const override { return false; }

    // The screen the layout is authored for, in pixels.
    const Vector2& referenceResolution() const { return reference_; }
    void SetReferenceResolution(const Vector2& size);
    // 0 matches the width, 1 the height; between, the scales blend logarithmically.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = Clamp01(match); }
    ScreenMatchMode screenMatchMode() const { return mode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { mode_ = mode; }
    // Canvases draw in ascending order (ties in the order they were enabled); the last one is on top.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    // Screen pixels per canvas unit: 2^lerp(log2(screen.w / ref.w), log2(screen.h / ref.h), match),
    // or, expanding, min(screen.w / ref.w, screen.h / ref.h).
    float scaleFactor() const;
    // The canvas in canvas units: the screen size ÷ scaleFactor.
    Vector2 size() const;
    // The screen the canvas is laid out on, in pixels (from the UI service; the reference
    // resolution without one).
    Vector2 screenSize() const;
    // Screen pixels (origin lower-left, as touches report them) to canvas units and back.
    Vector2 ScreenToCanvas(const Vector2& screenPoint) const { return screenPoint / scaleFactor(); }
    Vector2 CanvasToScreen(const Vector2& canvasPoint) const { return canvasPoint * scaleFactor(); }

    // Only a canvas with no canvas above it is a screen of its own; one inside another canvas is
    // drawn with it as an ordinary element.
    bool isRootCanvas() const;

    // The enabled graphics on active objects below (and on) the canvas, in draw order: depth
    // first, parents before children, earlier siblings first. `out` is cleared first.
    void CollectGraphics(std::vector<Graphic*>& out) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect();

private:
    Vector2 reference_{1080, 1920};
    float match_ = 0.5f;
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
    int sortingOrder_ = 0;
};

}  // namespace engine

LANES_ENUM_NAMES(engine::ScreenMatchMode, {"MatchWidthOrHeight", engine::ScreenMatchMode::MatchWidthOrHeight},
                 {"Expand", engine::ScreenMatchMode::Expand});
