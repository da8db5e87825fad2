/*
 * Answers geometry queries about a UI element by resolving its layout at each call and reading the
 * own rect and the local-to-canvas matrix from the result. Corners and bounds carry the rect
 * forward through that matrix, while point queries go back through its inverse onto the element's
 * plane. No layout is stored here between calls.
 */
#include "platform/ui/RectTransform.h"

#include "platform/object/FieldTraits.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/detail/UILayout.h"

#include <cmath>

namespace engine {

Rect RectTransform::rect() const { return detail::ResolveLayout(gameObject()).rect; }

Matrix4 RectTransform::localToCanvasMatrix() const { return detail::ResolveLayout(gameObject()).toCanvas; }

std::array<Vector3, 4> RectTransform::canvasCorners() const {
    // One resolve supplies both the rect and the matrix, so the two agree and the layout is not
    // worked out twice.
    const detail::NodeLayout layout = detail::ResolveLayout(gameObject());
    const Rect& r = layout.rect;
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    std::array<Vector3, 4> out{};
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = Vector3(layout.toCanvas * Vector4(corners[i], 0, 1));
    return out;
}

Rect RectTransform::canvasRect() const {
    const auto corners = canvasCorners();
    // Starting from a real corner, not from zero, keeps the canvas origin out of the bounds of an
    // element that lies away from it.
    Vector2 lo(corners[0]), hi(corners[0]);
    for (const Vector3& c : corners) {
        lo = glm::min(lo, Vector2(c));
        hi = glm::max(hi, Vector2(c));
    }
    return Rect(lo, hi - lo);
}

namespace {
// The view ray through the point runs along z; meet it with the element's plane z = 0.
bool PointToLocal(const Matrix4& toCanvas, const Vector2& canvasPoint, Vector2& local) {
    const Matrix4 toLocal = glm::inverse(toCanvas);
    const Vector4 origin = toLocal * Vector4(canvasPoint, 0, 1);
    // The w of 0 makes this a direction, so the matrix's translation does not shift it.
    const Vector4 along = toLocal * Vector4(0, 0, 1, 0);
    // Written as a negated >= so that a NaN from inverting a singular matrix is refused too.
    if (!(std::abs(along.z) >= 1e-6f)) return false;  // edge-on, or a collapsed scale
    // With origin.z = 6 and along.z = 2, t is -3, and 6 + 2 × -3 = 0 lies on the plane.
    const float t = -origin.z / along.z;
    local = Vector2(origin.x + along.x * t, origin.y + along.y * t);
    // `local` is already overwritten when this returns false, so use it only on true.
    return std::isfinite(local.x) && std::isfinite(local.y);
}
}  // namespace

bool RectTransform::CanvasToLocal(const Vector2& canvasPoint, Vector2& local) const {
    return PointToLocal(localToCanvasMatrix(), canvasPoint, local);
}

bool RectTransform::ContainsCanvasPoint(const Vector2& canvasPoint) const {
    const detail::NodeLayout layout = detail::ResolveLayout(gameObject());
    Vector2 local;
    return PointToLocal(layout.toCanvas, canvasPoint, local) && layout.rect.Contains(local);
}

Canvas* RectTransform::canvas() const { return detail::RootCanvasOf(gameObject()); }

RectTransform* RectTransform::Of(const GameObject& object) { return object.GetComponent<RectTransform>(); }

void RectTransform::Reflect() {
    TypeRegistry::Instance()
        .Register<RectTransform>()
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

}  // namespace engine
