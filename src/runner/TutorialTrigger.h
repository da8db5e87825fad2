#pragma once
// TutorialTrigger: a tutorial volume; shows its prompt on the HUD, and the Go volume ends the tutorial.

#include "platform/object/Component.h"
#include "runner/TutorialType.h"

class TutorialTrigger : public engine::Component {
    LANES_COMPONENT(TutorialTrigger)
public:
    // Configuration.
    TutorialType _tutorialType = TutorialType::Down;

    bool ReceivesUpdates() const override { return false; }
    void Enter();
    void Exit() {}
};
