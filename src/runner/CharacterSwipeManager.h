#pragma once
// CharacterSwipeManager: turns the first touch's fast movements into one swipe per stroke —
// lane changes, jumps and slides in a run, the character carousel on the menu.

#include "platform/core/Math.h"
#include "platform/input/Touch.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

class InGameCharacter;
class StartScreen;

class CharacterSwipeManager : public engine::Component {
    LANES_COMPONENT(CharacterSwipeManager)
public:
    // Configuration.
    engine::Ref<InGameCharacter> character;

    void CheckForTouch();
    // Desktop players: the arrow keys and W/A/S/D stand for the four swipes.
    void CheckForKeys();
    // Degrees clockwise from screen-up, in [0, 360); 0 for a zero vector.
    static float GetSwipeAngle(const engine::Vector2& direction);
    void ProcessSwipe(float angle);
    void Left();
    void Right();
    void Up();
    void Down();

    void Start() override {}
    void Update() override {
        CheckForTouch();
        CheckForKeys();
    }

protected:
    // Inches per second: a spent stroke is freed at or below this speed...
    static constexpr float swipeDeactivateSpeed = 0.25f;
    // ...and a free stroke fires at or above this one.
    static constexpr float swipeActivateSpeed = 2.5f;
    // Degrees: a spent stroke stays spent while it turns less than this from its firing direction.
    static constexpr float swipeRemainActiveAngle = 120.0f;

    void GetTouchPhase(const engine::Touch& touch);
    virtual void TouchBegan(const engine::Touch& touch);
    virtual void TouchMoved(const engine::Touch& touch);
    virtual void TouchEnded(const engine::Touch& touch);

    bool swipeActive = false;
    float swipeActivatedAngle = 0.0f;

private:
    // The start screen when it is showing (active and enabled); nullptr otherwise.
    static StartScreen* VisibleStartScreen();
};
