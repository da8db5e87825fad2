/*
 * Combines a graphic's own colour with the state and group effects around it, and ties it to its
 * rect for hit tests. Tint and group alpha are applied only when the draw colour is asked for, so
 * the authored colour is never overwritten.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/UILayout.h"

namespace engine {

Color Graphic::DrawColor() const {
    // The group walk climbs the parents on every call. A colour alpha of 1, a tint alpha of 0.5
    // and groups at 0.5 draw at 0.25.
    const float groups = CanvasGroup::EffectiveAlpha(gameObject());
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
            color_.a * stateTint_.a * groups};
}

bool Graphic::HitTest(const Vector2& canvasPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsCanvasPoint(canvasPoint);
}

RectTransform* Graphic::rectTransform() const {
    RectTransform* rt = RectTransform::Of(gameObject());
    // The flag is per graphic and mutable, because const callers such as HitTest come here
    // repeatedly and would otherwise log each time.
    if (!rt && !warnedNoRect_) {
        warnedNoRect_ = true;
        Log::Warning("'{}' ({}) has no RectTransform; add one so that it has a size and a place on its canvas",
                     gameObject().name(), TypeName());
    }
    return rt;
}

Canvas* Graphic::canvas() const { return detail::RootCanvasOf(gameObject()); }

void Graphic::Reflect() {
    TypeRegistry::Instance()
        .Register<Graphic>()
        .Field("color", &Graphic::color_)
        .Field("raycastTarget", &Graphic::raycastTarget_)
        .Field("material", &Graphic::material_);
}

}  // namespace engine
