/*
 * Runs the three group registrations in turn: start, run, then info.
 */
#include "screens/Screens.h"

void RegisterScreenTypes() {
    RegisterStartScreenTypes();
    RegisterRunScreenTypes();
    RegisterInfoScreenTypes();
}
