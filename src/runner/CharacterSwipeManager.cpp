/*
 * Turns the first touch and the keys into the same four commands each frame. A touch goes by its
 * phase to TouchMoved, which measures its speed and lets ProcessSwipe pick a command from its
 * angle; swipeActive and swipeActivatedAngle remember between frames that a stroke has already
 * fired, and in which direction. The commands then ask for the game status: left and right steer
 * the runner in a run and scroll the carousel before it, while up and down act in a run only.
 */
#include "runner/CharacterSwipeManager.h"

#include "framework/ScreenManager.h"
#include "game_flow/GameManager.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "runner/InGameCharacter.h"
#include "screens/StartScreen.h"

#include <cmath>
#include <numbers>

namespace {

// Without a game manager the status reads as pregame, so no swipe is sent to a runner.
GameStatus CurrentStatus() {
    const GameManager* game = GameManager::Instance();
    return game != nullptr ? game->currentGameStatus : GameStatus::pregame;
}

}  // namespace

void CharacterSwipeManager::CheckForTouch() {
    const auto touches = engine::Input::touches();
    if (touches.empty()) return;
    GetTouchPhase(touches.front());
}

void CharacterSwipeManager::CheckForKeys() {
    using engine::Input;
    using engine::Key;
    const auto down = [](Key a, Key b) { return Input::GetKeyDown(a) || Input::GetKeyDown(b); };
    if (down(Key::LeftArrow, Key::A)) Left();
    if (down(Key::RightArrow, Key::D)) Right();
    if (down(Key::UpArrow, Key::W)) Up();
    if (down(Key::DownArrow, Key::S)) Down();
}

void CharacterSwipeManager::GetTouchPhase(const engine::Touch& touch) {
    switch (touch.phase) {
        case engine::TouchPhase::Began: TouchBegan(touch); break;
        case engine::TouchPhase::Moved: TouchMoved(touch); break;
        case engine::TouchPhase::Ended: TouchEnded(touch); break;
        case engine::TouchPhase::Stationary:
        case engine::TouchPhase::Canceled: break;
    }
}

void CharacterSwipeManager::TouchBegan(const engine::Touch&) { swipeActive = false; }

// The fast part of a flick may arrive with the lift of the finger, so the end is measured like a
// move and can still fire.
void CharacterSwipeManager::TouchEnded(const engine::Touch& touch) { TouchMoved(touch); }

void CharacterSwipeManager::TouchMoved(const engine::Touch& touch) {
    // Inches per second: 80 pixels at 160 dpi are 0.5 inch, and covered in 0.1 s they give 5,
    // above the 2.5 that fires.
    const float speed = glm::length(touch.deltaPosition) / engine::Screen::dpi() / touch.deltaTime;
    // A zero time delta or a density of 0 says nothing about speed.
    if (!std::isfinite(speed)) return;
    const float angle = GetSwipeAngle(touch.deltaPosition);
    if (swipeActive) {
        // The smaller angle between the two directions, also across the 0/360 seam: 350 and 10
        // differ by 340, 340 - 180 is 160, and 180 - 160 gives 20.
        const float turn = 180.0f - std::fabs(std::fabs(angle - swipeActivatedAngle) - 180.0f);
        swipeActive = speed > swipeDeactivateSpeed && turn < swipeRemainActiveAngle;
    }
    // Tested after the release above, so a fast reversal from right (90) to left (270), a turn of
    // 180, frees the stroke and fires again in the same call.
    if (speed >= swipeActivateSpeed && !swipeActive) {
        swipeActive = true;
        swipeActivatedAngle = angle;
        ProcessSwipe(angle);
    }
}

float CharacterSwipeManager::GetSwipeAngle(const engine::Vector2& direction) {
    // NOTE: in double, so that a diagonal lands exactly on its sector boundary (45, 135, ...).
    const double x = direction.x;
    const double y = direction.y;
    // With x before y the angle is measured from screen-up: (1, 0) gives 90 and (0, -1) gives 180.
    // The left half is mirrored below, so (-1, 0) becomes 360 - 90 = 270.
    const double unsignedDegrees = std::atan2(std::fabs(x), y) * 180.0 / std::numbers::pi;
    const auto a = static_cast<float>(unsignedDegrees);
    return direction.x < 0.0f ? 360.0f - a : a;
}

void CharacterSwipeManager::ProcessSwipe(float angle) {
    if (angle >= 315.0f || angle < 45.0f) {
        Up();
    } else if (angle < 135.0f) {
        Right();
    } else if (angle < 225.0f) {
        Down();
    } else {
        Left();
    }
}

void CharacterSwipeManager::Left() {
    const GameStatus status = CurrentStatus();
    if (status == GameStatus::running) {
        if (InGameCharacter* runner = character.Get()) runner->MoveLeft();
    } else if (status == GameStatus::pregame) {
        // The carousel follows the finger: a left swipe brings the next character in from the right.
        if (StartScreen* start = VisibleStartScreen()) start->ScrollCharactersRight();
    }
}

void CharacterSwipeManager::Right() {
    const GameStatus status = CurrentStatus();
    if (status == GameStatus::running) {
        if (InGameCharacter* runner = character.Get()) runner->MoveRight();
    } else if (status == GameStatus::pregame) {
        if (StartScreen* start = VisibleStartScreen()) start->ScrollCharactersLeft();
    }
}

void CharacterSwipeManager::Up() {
    if (CurrentStatus() != GameStatus::running) return;
    if (InGameCharacter* runner = character.Get()) runner->Jump();
}

void CharacterSwipeManager::Down() {
    if (CurrentStatus() != GameStatus::running) return;
    if (InGameCharacter* runner = character.Get()) runner->Slide();
}

StartScreen* CharacterSwipeManager::VisibleStartScreen() {
    const Vellicor::ScreenManager* screens = Vellicor::ScreenManager::Instance();
    if (screens == nullptr) return nullptr;
    StartScreen* start = screens->GetScreen<StartScreen>();
    return start != nullptr && start->isActiveAndEnabled() ? start : nullptr;
}
