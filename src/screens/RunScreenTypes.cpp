/*
 * Registers the HUD, pause and end screens and the end screen's callbacks, each through its own
 * RegisterType.
 */
#include "screens/EndScreen.h"
#include "screens/EndScreenCallbacks.h"
#include "screens/HUDScreen.h"
#include "screens/PauseScreen.h"
#include "screens/Screens.h"

void RegisterRunScreenTypes() {
    HUDScreen::RegisterType();
    PauseScreen::RegisterType();
    EndScreen::RegisterType();
    EndScreenCallbacks::RegisterType();
}
