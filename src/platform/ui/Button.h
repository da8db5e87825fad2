#pragma once
// Button: turns a tap on its graphic into its click event (calls bound in assets, then code
// listeners), with tinted looks for normal, pressed and disabled, and optionally a pressed-in
// picture on its image while a finger holds it.

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/EnumTraits.h"
#include "platform/object/EventList.h"
#include "platform/object/Ref.h"

#include <memory>

namespace engine {

class Graphic;
class Sprite;

enum class ButtonTransition { None, ColorTint };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
};

class Button : public Component {
    LANES_COMPONENT(Button)
public:
    Button() = default;
    bool ReceivesUpdates() const override { return false; }

    EventList onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // The own flag, the component live, and every canvas group above allowing it.
    bool IsInteractable() const;
    // Runs onClick when the button is interactable (what a finished tap does).
    void Click();
    bool isPressed() const { return pressed_; }

    // The graphic that shows the tint: the one set, else the first Graphic on this object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    ButtonTransition transition() const { return transition_; }
    void SetTransition(ButtonTransition transition);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    // The picture the target image shows while pressed (none: only the tint changes).
    const std::shared_ptr<Sprite>& pressedSprite() const { return pressedSprite_; }
    void SetPressedSprite(std::shared_ptr<Sprite> sprite);
    // Writes the tint (and the picture) for the current state to the target graphic.
    void RefreshTint();

    // Pointer input, from the UI service.
    void SetPressed(bool pressed);

    ~Button() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect();

private:
    friend class UISystem;
    bool interactable_ = true;
    int liveIndex_ = -1;  // slot in the UI service's list of live buttons
    bool pressed_ = false;
    Ref<Graphic> target_;
    ButtonTransition transition_ = ButtonTransition::ColorTint;
    ColorBlock colors_;
    std::shared_ptr<Sprite> pressedSprite_;
    std::shared_ptr<Sprite> releasedSprite_;  // the image's own picture while the pressed one shows
    bool swapped_ = false;
    void RefreshSprite();
};

}  // namespace engine

LANES_ENUM_NAMES(engine::ButtonTransition, {"None", engine::ButtonTransition::None},
                 {"ColorTint", engine::ButtonTransition::ColorTint});
