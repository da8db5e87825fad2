/*
 * Keeps a button's state and pushes the matching look to its target graphic. The setters and the
 * pointer input store their value and end in RefreshTint, which settles the picture first and the
 * tint second. Enabling and disabling also add the button to the UI service and take it out again.
 * Whether it can be used is worked out on demand from its own flag, the component's state and the
 * canvas groups above.
 */
#include "platform/ui/Button.h"

#include "platform/object/FieldTraits.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISystem.h"

namespace engine {

void Button::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // Without this, a button switched off under a finger would keep its pressed picture and come
    // back looking held.
    if (!on) pressed_ = false;
    RefreshTint();
}

bool Button::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = target_.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // The old graphic must be cleaned up while targetGraphic() still resolves to it, so this runs
    // before target_ changes. Clearing pressed_ for a moment makes RefreshSprite take its
    // restoring branch; the RefreshTint at the end then gives a held button's new image the
    // pressed picture.
    if (Graphic* old = targetGraphic(); old && old != graphic) {
        old->SetStateTint(Color::White());
        const bool held = pressed_;
        pressed_ = false;
        RefreshSprite();  // the old image gets its own picture back
        pressed_ = held;
    }
    target_ = Ref<Graphic>(graphic);
    RefreshTint();
}

void Button::SetTransition(ButtonTransition transition) {
    transition_ = transition;
    RefreshTint();
}

void Button::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    RefreshTint();
}

void Button::SetPressedSprite(std::shared_ptr<Sprite> sprite) {
    pressedSprite_ = std::move(sprite);
    RefreshTint();
}

void Button::RefreshSprite() {
    auto* image = dynamic_cast<Image*>(targetGraphic());
    if (!image) return;
    const bool want = pressed_ && pressedSprite_ != nullptr;
    // swapped_ makes repeated calls harmless. Without it, a second refresh during one press would
    // save the pressed picture as the released one, and the image's own would be lost.
    if (want && !swapped_) {
        releasedSprite_ = image->sprite();
        image->SetSprite(pressedSprite_);
        swapped_ = true;
    } else if (!want && swapped_) {
        image->SetSprite(releasedSprite_);
        releasedSprite_.reset();
        swapped_ = false;
    }
}

void Button::RefreshTint() {
    // Runs ahead of the transition check, so the picture swaps even with the transition set to
    // None.
    RefreshSprite();
    Graphic* g = targetGraphic();
    if (!g) return;
    if (transition_ == ButtonTransition::None) {
        g->SetStateTint(Color::White());
    } else if (!IsInteractable()) {
        g->SetStateTint(colors_.disabledColor);
    } else {
        g->SetStateTint(pressed_ ? colors_.pressedColor : colors_.normalColor);
    }
}

void Button::SetPressed(bool pressed) {
    // A press on a button that can't be used is stored as a release.
    pressed_ = pressed && IsInteractable();
    RefreshTint();
}

Button::~Button() {
    // A negative index means no slot in the service's list, so there is nothing to take out.
    if (liveIndex_ < 0) return;
    if (auto* ui = UISystem::Instance()) ui->Remove(this);
}

void Button::OnEnable() {
    if (auto* ui = UISystem::Instance()) ui->Add(this);
    RefreshTint();
}

void Button::OnDisable() {
    if (auto* ui = UISystem::Instance()) ui->Remove(this);
    // Cleared before the refresh so that a button disabled in mid-press gives its image the
    // released picture back.
    pressed_ = false;
    RefreshTint();
}

void Button::Reflect() {
    TypeRegistry::Instance()
        .Register<ColorBlock>("ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor);
    // Only "interactable" goes through its setter. The fields are written directly, without a
    // refresh, and show at the next RefreshTint, such as the one in OnEnable.
    TypeRegistry::Instance()
        .Register<Button>()
        .Property<bool>("interactable", [](Button& b, bool on) { b.SetInteractable(on); })
        .Field("onClick", &Button::onClick)
        .Field("targetGraphic", &Button::target_)
        .Field("transition", &Button::transition_)
        .Field("colors", &Button::colors_)
        .Field("pressedSprite", &Button::pressedSprite_)
        .Method("Click", &Button::Click);
}

}  // namespace engine
