/*
 * Hides the panel on OK and registers its handlers by name; showing and hiding run no steps of
 * their own.
 */
#include "screens/UnlockLevel40Screen.h"

#include "platform/object/TypeRegistry.h"

void UnlockLevel40Screen::OnOKPressed() { Hide(); }

void UnlockLevel40Screen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<UnlockLevel40Screen, Vellicor::Screen>()
        .Method("OnOKPressed", &UnlockLevel40Screen::OnOKPressed)
        .Method("ContinueUnlockSequence", &UnlockLevel40Screen::ContinueUnlockSequence);
}
