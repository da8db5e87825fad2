/*
 * Sets the menu angle at start and, on the first game start event, turns the light about y from 50
 * to -14.712 degrees in one second.
 */
#include "track/GameSceneLight.h"

#include "game_flow/EventManager.h"
#include "game_flow/Events.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/tween/Tweens.h"

void GameSceneLight::Start() {
    transform().SetEulerAngles(kMenuEuler);
    EventManager::StartListening(Events::GameStart, EventHandler::Bind(this, &GameSceneLight::OnGameStart));
    _listening = true;
}

void GameSceneLight::OnGameStart() {
    engine::Tweens::Rotate(transform(), kRunEuler, kTurnSeconds).SetTarget(&gameObject());
    // Only the scene's first start turns the light.
    StopListening();
}

void GameSceneLight::OnDestroy() { StopListening(); }

void GameSceneLight::StopListening() {
    // Reached from both OnGameStart and OnDestroy; the flag makes the second call do nothing.
    if (!_listening) return;
    // Must name the same object and method as the registration in Start.
    EventManager::StopListening(Events::GameStart, EventHandler::Bind(this, &GameSceneLight::OnGameStart));
    _listening = false;
}
