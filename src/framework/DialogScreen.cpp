/*
 * Opens a message dialog and then writes its text, in that order, so a missing label costs a
 * warning but the dialog still appears. The close button reaches OnClosePressed through the name
 * registered here.
 */
#include "framework/DialogScreen.h"

#include "framework/TextProxy.h"
#include "platform/core/Log.h"
#include "platform/object/TypeRegistry.h"

namespace Vellicor {

void DialogScreen::ShowText(std::string_view text) {
    Show();
    if (TextProxy* label = _text.Get()) {
        label->SetText(text);
    } else {
        engine::Log::Warning("DialogScreen '{}' has no \"text\" label; point it at the dialog's TextProxy", name());
    }
}

void DialogScreen::OnClosePressed() { Hide(); }

void DialogScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<DialogScreen, Screen>()
        .Field("text", &DialogScreen::_text)
        .Method("OnClosePressed", &DialogScreen::OnClosePressed);
}

}  // namespace Vellicor
