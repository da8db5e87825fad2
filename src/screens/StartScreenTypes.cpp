#include "screens/Screens.h"

#include "profile/Profile.h"
#include "screens/StartScreen.h"

void RegisterStartScreenTypes() {
    // The menu's unlock screen and carousel live with the profile.
    RegisterProfileTypes();
    StartScreen::RegisterType();
}
