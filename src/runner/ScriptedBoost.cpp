#include "runner/ScriptedBoost.h"

#include "game_flow/GameManager.h"
#include "platform/object/Time.h"
#include "runner/InGameCharacter.h"

void ScriptedBoost::Update() {
    const GameManager* game = GameManager::Instance();
    if (game == nullptr || game->currentGameStatus != GameStatus::running) {
        // A new run (or the next after a death) waits its own time again.
        if (game == nullptr || game->currentGameStatus != GameStatus::paused) {
            _runSeconds = 0.0f;
            _flown = false;
        }
        return;
    }
    _runSeconds += engine::Time::deltaTime();
    if (_flown || _runSeconds < afterSeconds) return;
    InGameCharacter* runner = InGameCharacter::Instance();
    // Only from the ground: a take-off mid-jump or mid-slide is not what a bottle gives.
    if (runner == nullptr || runner->CurrentMotion() != CharacterMotion::running) return;
    runner->Fly();
    _flown = true;
}
