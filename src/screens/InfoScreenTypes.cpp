#include "screens/Screens.h"

void RegisterInfoScreenTypes() {}
