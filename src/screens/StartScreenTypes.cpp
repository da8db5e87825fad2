#include "screens/Screens.h"

void RegisterStartScreenTypes() {}
