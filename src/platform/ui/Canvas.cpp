/*
 * Works out how a canvas maps onto the screen and gathers what it draws. Sizes and point
 * conversions derive from scaleFactor, which is computed afresh from the current screen on each
 * call, so no cached layout can go stale. The UI service supplies the screen size, holds the
 * enabled canvases and is told when their order changes.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Canvas::SetReferenceResolution(const Vector2& size) {
    if (size.x <= 0 || size.y <= 0) {
        Log::Warning("canvas '{}': reference resolution {}×{} must be positive; keeping {}×{}", name(), size.x, size.y,
                     reference_.x, reference_.y);
        return;
    }
    reference_ = size;
}

void Canvas::SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    if (auto* ui = UISystem::Instance()) ui->MarkCanvasOrderDirty();
}

Vector2 Canvas::screenSize() const {
    if (const UISystem* ui = UISystem::Instance()) return ui->screenSize();
    return reference_;
}

float Canvas::scaleFactor() const {
    const Vector2 screen = screenSize();
    // A screen without area yields 1, which also keeps size() and ScreenToCanvas from dividing by
    // zero.
    if (screen.x <= 0 || screen.y <= 0 || reference_.x <= 0 || reference_.y <= 0) return 1.0f;
    if (mode_ == ScreenMatchMode::Expand) return std::min(screen.x / reference_.x, screen.y / reference_.y);
    // Blending logarithms makes opposite changes cancel: twice the width and half the height give
    // 1 and -1, which at match 0.5 blend to 0 and a scale of 1, where a plain average would give
    // 1.25. A 2160×1920 screen on a 1080×1920 reference gives 1 and 0, so 2^0.5, about 1.41;
    // Expand would give 1.
    const float logWidth = std::log2(screen.x / reference_.x);
    const float logHeight = std::log2(screen.y / reference_.y);
    return std::exp2(Lerp(logWidth, logHeight, match_));
}

Vector2 Canvas::size() const { return screenSize() / scaleFactor(); }

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent so that the canvas doesn't find itself. A disabled canvas
    // above still counts.
    for (const GameObject* go = gameObject().ParentObject(); go != nullptr; go = go->ParentObject()) {
        if (go->GetComponent<Canvas>()) return false;
    }
    return true;
}

namespace {
// Depth first, parents before children; a switched-off canvas inside this one hides its subtree.
void Collect(const GameObject& go, bool isRoot, std::vector<Graphic*>& out) {
    if (!go.activeInHierarchy()) return;
    // The canvas the walk started from is exempt, so its own enabled flag has no effect here. A
    // disabled graphic, in contrast, leaves out only itself and its children are still visited.
    if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !isRoot && !nested->enabled()) return;
    for (const auto& component : go.components()) {
        auto* g = ComponentCast<Graphic>(component.get());
        if (g && g->enabled()) out.push_back(g);
    }
    for (int i = 0; i < go.ChildCount(); ++i) Collect(*go.ChildAt(i), false, out);
}
}  // namespace

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    out.clear();
    Collect(gameObject(), true, out);
}

void Canvas::OnEnable() {
    if (auto* ui = UISystem::Instance()) ui->Add(this);
}

void Canvas::OnDisable() {
    if (auto* ui = UISystem::Instance()) ui->Remove(this);
}

void Canvas::Reflect() {
    // Every property goes through its setter, so asset values get the same checks as code: the
    // match is clamped and a resolution that isn't positive is refused.
    TypeRegistry::Instance()
        .Register<Canvas>()
        .Property<Vector2>("referenceResolution", [](Canvas& c, Vector2 v) { c.SetReferenceResolution(v); })
        .Property<float>("matchWidthOrHeight", [](Canvas& c, float m) { c.SetMatchWidthOrHeight(m); })
        .Property<ScreenMatchMode>("screenMatchMode", [](Canvas& c, ScreenMatchMode m) { c.SetScreenMatchMode(m); })
        .Property<int>("sortingOrder", [](Canvas& c, int order) { c.SetSortingOrder(order); });
}

}  // namespace engine
