/*
 * Gathers the type registration of the information and offer panels into one call. A new panel of
 * this kind needs its own line here.
 */
#include "screens/Screens.h"

#include "screens/AchievementsScreen.h"
#include "screens/MoreGamesScreen.h"
#include "screens/NewBestScreen.h"
#include "screens/PrivacyPolicy.h"
#include "screens/PurchaseScreen.h"
#include "screens/RateUsScreen.h"
#include "screens/SettingsScreen.h"
#include "screens/UnlockLevel40Screen.h"

void RegisterInfoScreenTypes() {
    SettingsScreen::RegisterType();
    PurchaseScreen::RegisterType();
    MoreGamesScreen::RegisterType();
    RateUsScreen::RegisterType();
    NewBestScreen::RegisterType();
    UnlockLevel40Screen::RegisterType();
    AchievementsScreen::RegisterType();
    // Registered as a plain component, unlike the panels that derive from Vellicor::Screen.
    PrivacyPolicy::RegisterType();
}
