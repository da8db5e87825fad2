#include "screens/PauseScreen.h"

#include "framework/ScreenManager.h"
#include "game_flow/GameManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "profile/PlayerManager.h"
#include "runner/InGameCharacter.h"

void PauseScreen::OnShow() {
    // The tutorial run cannot be restarted: the player has to finish it once.
    const PlayerManager* profile = PlayerManager::Instance();
    const bool tutorialComplete = profile == nullptr || profile->IsTutorialComplete;
    if (engine::GameObject* restart = _restartButton.Get()) restart->SetActive(tutorialComplete);
}

void PauseScreen::OnResumePressed() {
    if (GameManager* game = GameManager::Instance()) game->UnPauseGame(true);
}

void PauseScreen::OnRestartPressed() {
    if (GameManager* game = GameManager::Instance()) game->UnPauseGame(false);
    // The instant death removes the runner and ends the run, which brings up the end screen.
    if (InGameCharacter* runner = InGameCharacter::Instance()) runner->Die(true);
}

void PauseScreen::OnSettingsPressed() {
    if (Vellicor::ScreenManager* screens = Vellicor::ScreenManager::Instance()) screens->ShowScreen("SettingsScreen");
}

void PauseScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<PauseScreen, Vellicor::Screen>()
        .Field("restartButton", &PauseScreen::_restartButton)
        .Method("OnResumePressed", &PauseScreen::OnResumePressed)
        .Method("OnRestartPressed", &PauseScreen::OnRestartPressed)
        .Method("OnSettingsPressed", &PauseScreen::OnSettingsPressed);
}
