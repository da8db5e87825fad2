#include "runner/TutorialTrigger.h"

#include "profile/PlayerManager.h"
#include "runner/TutorialHint.h"

void TutorialTrigger::Enter() {
    if (_tutorialType == TutorialType::Go) {
        // Saved later with the rest of the profile.
        if (PlayerManager* profile = PlayerManager::Instance()) profile->IsTutorialComplete = true;
    }
    TutorialHint::Show(_tutorialType);
}
