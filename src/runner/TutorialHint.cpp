/*
 * Picks the tutorial prompt that fits an obstacle and passes it to the HUD as a number.
 */
#include "runner/TutorialHint.h"

#include "framework/ScreenManager.h"
#include "platform/physics/Collider.h"
#include "runner/Blocker.h"
#include "screens/HUDScreen.h"

TutorialType TutorialHint::For(const Blocker& blocker, const engine::Collider* volume, CharacterPosition lane) {
    // Tested first, so a slide obstacle gives Down whatever its height.
    if (blocker.Type() == BlockerType::slide) return TutorialType::Down;
    // A top at exactly 1.5 still gives Up; without a volume the height is unknown and a lane
    // change is chosen.
    if (volume != nullptr && volume->boundsMax().y <= kJumpableTop) return TutorialType::Up;
    // NOTE: the middle lane dodges left, as the first tutorial lane change teaches.
    return lane == CharacterPosition::left ? TutorialType::Right : TutorialType::Left;
}

void TutorialHint::Show(TutorialType type) {
    const Vellicor::ScreenManager* screens = Vellicor::ScreenManager::Instance();
    HUDScreen* hud = screens != nullptr ? screens->GetScreen<HUDScreen>() : nullptr;
    if (hud != nullptr) hud->ShowTutorial(static_cast<int>(type));
}
