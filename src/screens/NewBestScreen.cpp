/*
 * A panel that hides itself on OK; its ContinueUnlockSequence is registered although it does
 * nothing.
 */
#include "screens/NewBestScreen.h"

#include "platform/object/TypeRegistry.h"

void NewBestScreen::OnOKPressed() { Hide(); }

void NewBestScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<NewBestScreen, Vellicor::Screen>()
        .Method("OnOKPressed", &NewBestScreen::OnOKPressed)
        .Method("ContinueUnlockSequence", &NewBestScreen::ContinueUnlockSequence);
}
