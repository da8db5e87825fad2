#pragma once
// Graphic: base of everything drawn on a canvas (images, labels, invisible touch areas): its
// colour, whether touches can hit it, and the hit test itself, which subclasses may replace.

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/render/Material.h"

#include <memory>

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
    LANES_COMPONENT(Graphic)
public:
    bool ReceivesUpdates() const override { return false; }

    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }

    // Only raycast targets take touches; the others are looked through.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // An optional material (outlines, glows); none draws with the renderer's UI default.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // Set by a Button on its target graphic for its normal, pressed and disabled looks.
    const Color& stateTint() const { return stateTint_; }
    void SetStateTint(const Color& tint) { stateTint_ = tint; }
    // What the renderer draws with: colour × state tint, alpha × the canvas groups' alpha.
    Color DrawColor() const;

    // False for touch areas that only take touches (their mesh is empty).
    virtual bool DrawsContent() const { return true; }
    // Whether a point in canvas units hits this graphic; by default, inside its rect.
    virtual bool HitTest(const Vector2& canvasPoint) const;

    // None (with one warning) when the object has no RectTransform; such a graphic is never hit.
    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    static void Reflect();

protected:
    Graphic() = default;

private:
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
    mutable bool warnedNoRect_ = false;
};

}  // namespace engine
