/*
 * Handles the OK button of the rank screen: at one particular overall rank it opens a further
 * screen, and in every case it hides this one.
 */
#include "challenges/ChallengeRankUnlockScreen.h"

#include "challenges/ChallengeManager.h"
#include "framework/ScreenManager.h"
#include "platform/core/Log.h"
#include "platform/object/TypeRegistry.h"

void ChallengeRankUnlockScreen::OnOKPressed() {
    const ChallengeManager* manager = ChallengeManager::Instance();
    // An exact match, so higher ranks do not show the screen again. A missing manager or
    // ScreenManager only skips it; Hide still runs.
    if (manager != nullptr && manager->ChallengeRank() == kRankBeforeLevel40) {
        if (auto* screens = Vellicor::ScreenManager::Instance()) {
            screens->ShowScreen("UnlockLevel40Screen");
        } else {
            engine::Log::Warning("ChallengeRankUnlockScreen: no ScreenManager in the scene, so the level-40 "
                                 "screen cannot be shown.");
        }
    }
    Hide();
}

void ChallengeRankUnlockScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<ChallengeRankUnlockScreen, Vellicor::Screen>()
        .Method("OnOKPressed", &ChallengeRankUnlockScreen::OnOKPressed);
}
