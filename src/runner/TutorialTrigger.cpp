#include "runner/TutorialTrigger.h"

#include "framework/ScreenManager.h"
#include "profile/PlayerManager.h"
#include "screens/HUDScreen.h"

void TutorialTrigger::Enter() {
    if (_tutorialType == TutorialType::Go) {
        // Saved later with the rest of the profile.
        if (PlayerManager* profile = PlayerManager::Instance()) profile->IsTutorialComplete = true;
    }
    const Vellicor::ScreenManager* screens = Vellicor::ScreenManager::Instance();
    HUDScreen* hud = screens != nullptr ? screens->GetScreen<HUDScreen>() : nullptr;
    if (hud != nullptr) hud->ShowTutorial(static_cast<int>(_tutorialType));
}
