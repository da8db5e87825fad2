/*
 * Holds a ticked flag and shows one of two objects to match it, flipping on each click.
 */
#include "framework/ToggleButton.h"

#include "platform/object/TypeRegistry.h"

namespace Vellicor {

void ToggleButton::SetTicked(bool value) {
    _ticked = value;
    if (engine::GameObject* on = tickedObject.Get()) on->SetActive(value);
    if (engine::GameObject* off = untickedObject.Get()) off->SetActive(!value);
}

void ToggleButton::OnClick() {
    // Whatever the base click runs still sees the state from before the flip.
    VellicButton::OnClick();
    SetTicked(!_ticked);
}

void ToggleButton::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<ToggleButton, VellicButton>()
        .Field("ticked", &ToggleButton::_ticked)
        .Field("tickedObject", &ToggleButton::tickedObject)
        .Field("untickedObject", &ToggleButton::untickedObject)
        .Method("OnClick", &ToggleButton::OnClick);
}

}  // namespace Vellicor
