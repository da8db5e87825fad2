#include "screens/Screens.h"

void RegisterRunScreenTypes() {}
