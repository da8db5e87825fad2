/*
 * Connects the click of the engine Button on the same object to OnClick, which plays the click
 * sound. Start and OnEnable both lead to ConnectOnce, so whichever comes first does the work and a
 * later call returns at the flag.
 */
#include "framework/VellicButton.h"

#include "framework/SoundManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace Vellicor {

void VellicButton::OnClick() {
    if (!_clickSound) return;
    // The effects source is disabled while sound is muted, so the click goes silent with it.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle(_clickSound);
}

void VellicButton::Start() { ConnectOnce(); }

void VellicButton::OnEnable() { ConnectOnce(); }

void VellicButton::ConnectOnce() {
    if (_connected) return;
    // Set before the lookup, so the search happens once: the Button has to be on the object by
    // then. Without one, OnFirstActive still runs.
    _connected = true;
    if (engine::Button* button = GetComponent<engine::Button>()) {
        _clickConnection = button->onClick.AddListener([this] { OnClick(); });
    }
    OnFirstActive();
}

bool VellicButton::HitTest(const engine::Vector2& canvasPoint) const {
    const engine::RectTransform* rt = rectTransform();
    return rt != nullptr && rt->ContainsCanvasPoint(canvasPoint);
}

void VellicButton::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<VellicButton, engine::Graphic>()
        .Field("clickSound", &VellicButton::_clickSound)
        .Method("OnClick", &VellicButton::OnClick);
}

}  // namespace Vellicor
