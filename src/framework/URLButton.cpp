/*
 * Opens a platform's link once the parental gate has let the player through. A click checks in
 * turn that there is a link, that the device can open links and that a gate exists, and stops at
 * the first that fails. The opening itself is an action handed to the gate, which may run it after
 * this button is gone.
 */
#include "framework/URLButton.h"

#include "framework/DialogScreen.h"
#include "framework/ParentGateScreen.h"
#include "framework/ScreenManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

namespace Vellicor {

const std::string& URLButton::url() const {
    static const std::string none;
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::IPhone: return _iPhoneURL;
        case engine::RuntimePlatform::Android:
        case engine::RuntimePlatform::Desktop: return _AndroidURL;
    }
    // Reached on a platform not listed above; OnClick treats the empty link as not configured.
    return none;
}

// Looks the gate up early, so that a click normally finds it cached.
void URLButton::OnFirstActive() { FindGate(); }

ParentGateScreen* URLButton::FindGate() {
    // A gate that has been destroyed reads as null here and is searched for again. A failed search
    // is not remembered either, so the next click retries.
    if (ParentGateScreen* gate = _parent.Get()) return gate;
    ParentGateScreen* gate = nullptr;
    if (const ScreenManager* manager = ScreenManager::Instance()) gate = manager->GetScreen<ParentGateScreen>();
    // The fallback searches the loaded objects, with `true` to include inactive ones, as a gate
    // not being shown may be.
    if (gate == nullptr) gate = engine::GameObject::FindObjectOfType<ParentGateScreen>(true);
    _parent = gate;
    return gate;
}

void URLButton::OnClick() {
    VellicButton::OnClick();
    const std::string& link = url();
    if (link.empty()) {
        engine::Log::Warning("URLButton '{}' has no link for this platform; set its \"iPhoneURL\" and \"AndroidURL\"",
                             name());
        return;
    }
    // NOTE: asked before the gate: an adult must not pass it for a link that then silently does nothing.
    if (!engine::Application::CanOpenURL()) {
        TellCannotOpen();
        return;
    }
    ParentGateScreen* gate = FindGate();
    if (gate == nullptr) {
        engine::Log::Error("URLButton '{}' found no ParentGateScreen; add the ParentGateScreen prefab to the "
                           "ScreenManager's screenTemplates",
                           name());
        return;
    }
    // NOTE: the link is copied into the action: the button may be gone by the time the gate lets it through.
    gate->ShowForAction(
        [link] {
            // Opening can still fail after the earlier check passed, so the result is tested too.
            // TellCannotOpen is static, which lets the action work without capturing the button.
            if (!engine::Application::OpenURL(link)) TellCannotOpen();
        },
        LEAVE_MESSAGE);
}

void URLButton::TellCannotOpen() {
    const ScreenManager* screens = ScreenManager::Instance();
    // Both the manager and the dialog are optional; without them the failure is only logged.
    DialogScreen* dialog = screens != nullptr ? screens->GetScreen<DialogScreen>() : nullptr;
    if (dialog == nullptr) {
        engine::Log::Warning("URLButton: a link could not be opened and there is no DialogScreen to say so; add "
                             "the DialogScreen prefab to the ScreenManager's screenTemplates");
        return;
    }
    dialog->ShowText(CANNOT_OPEN_MESSAGE);
}

void URLButton::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<URLButton, VellicButton>()
        .Field("iPhoneURL", &URLButton::_iPhoneURL)
        .Field("AndroidURL", &URLButton::_AndroidURL)
        .Method("OnClick", &URLButton::OnClick);
}

}  // namespace Vellicor
