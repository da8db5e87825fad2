#pragma once
// ToggleButton: a button that flips between a ticked and an unticked look on every click.

#include "framework/VellicButton.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"

namespace Vellicor {

class ToggleButton : public VellicButton {
    LANES_COMPONENT(ToggleButton)
public:
    ToggleButton() = default;

    // Configuration: the objects shown while ticked and while not.
    engine::Ref<engine::GameObject> tickedObject;
    engine::Ref<engine::GameObject> untickedObject;

    bool ticked() const { return _ticked; }
    // Stores the value and shows the matching look (exactly one of the two objects is active).
    void SetTicked(bool value);

    // The click sound, then the flip.
    void OnClick() override;

    static void RegisterType();

protected:
    // Shows the look of the configured state.
    void OnFirstActive() override { SetTicked(_ticked); }

private:
    bool _ticked = true;
};

}  // namespace Vellicor
