#include "runner/TutorialTrigger.h"

#include "framework/ScreenManager.h"
#include "platform/object/TypeRegistry.h"
#include "profile/PlayerManager.h"

void TutorialTrigger::Enter() {
    if (_tutorialType == TutorialType::Go) {
        // Saved later with the rest of the profile.
        if (PlayerManager* profile = PlayerManager::Instance()) profile->IsTutorialComplete = true;
    }
    const Vellicor::ScreenManager* screens = Vellicor::ScreenManager::Instance();
    Vellicor::Screen* hud = screens != nullptr ? screens->GetScreen("HUDScreen") : nullptr;
    if (hud == nullptr) return;
    // By name through the type table: the HUD belongs to the screens, which build on the runner.
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().FindFor(*hud);
    const engine::MethodInfo* show = type != nullptr ? type->FindMethod("ShowTutorial") : nullptr;
    if (show == nullptr) return;
    show->call(static_cast<engine::Component*>(hud), engine::EventArg{static_cast<int>(_tutorialType)});
}
