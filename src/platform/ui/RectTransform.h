#pragma once
// RectTransform: the rectangle of a UI element, laid out inside its parent's rectangle by anchors,
// a pivot, an anchored position and a size delta; sits next to the object's Transform.

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/ui/Rect.h"

#include <array>

namespace engine {

class Canvas;

// Layout, in the parent's local space (whose origin is the parent's pivot), for a parent rect P:
//   anchor corners   A0 = P.min + anchorMin × P.size,  A1 = P.min + anchorMax × P.size
//   size             S  = (A1 − A0) + sizeDelta
//   pivot point      Q  = A0 + (A1 − A0) × pivot + anchoredPosition + transform.localPosition.xy
//   own rect         (−pivot × S, S) in the element's local space, whose origin is Q.
// The element's local-to-parent matrix is T(Q, localPosition.z) × R(localRotation) × S(localScale).
// A root Canvas's rect is (0, 0, canvas width, canvas height) and its matrix the identity: canvas
// space is in canvas units (reference pixels), origin at the lower-left corner of the screen.
// An object between without a RectTransform contributes its Transform and a zero-size rect.
//
// NOTE: the Transform's local position is an offset on top of the anchored layout (tweens, punches
// and slides move UI with it); keep it at zero for plain layout. Everything is computed on demand
// from the current canvas size, so a new screen size lays everything out again by itself.
class RectTransform final : public Component {
    LANES_COMPONENT(RectTransform)
public:
    RectTransform() = default;
    bool ReceivesUpdates() const override { return false; }

    const Vector2& anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v) { anchorMin_ = v; }
    const Vector2& anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v) { anchorMax_ = v; }
    void SetAnchors(const Vector2& min, const Vector2& max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    const Vector2& pivot() const { return pivot_; }
    void SetPivot(const Vector2& v) { pivot_ = v; }
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& v) { anchoredPosition_ = v; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v) { sizeDelta_ = v; }

    // The own rect in local space (origin at the pivot).
    Rect rect() const;
    Matrix4 localToCanvasMatrix() const;
    // Corners in canvas space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> canvasCorners() const;
    // The canvas-space bounds of the corners (the rect itself when nothing is rotated).
    Rect canvasRect() const;
    // Where a canvas point lands in local space, looking straight into the screen; false when the
    // element is turned edge-on.
    bool CanvasToLocal(const Vector2& canvasPoint, Vector2& local) const;
    bool ContainsCanvasPoint(const Vector2& canvasPoint) const;

    // The root canvas this element is on (or is); none outside any canvas.
    Canvas* canvas() const;

    static RectTransform* Of(const GameObject& object);
    static void Reflect();

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
