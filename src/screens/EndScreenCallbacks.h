#pragma once
// EndScreenCallbacks: passes the score reveal's animation events on to the end screen above it.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

class EndScreen;

class EndScreenCallbacks : public engine::Component {
    LANES_COMPONENT(EndScreenCallbacks)
public:
    bool ReceivesUpdates() const override { return false; }
    void Awake() override;

    void AnimateScoreText();
    void AnimateDistanceText();
    void AnimateCoinText();
    void AnimateCoinCollect();

    EndScreen* parentScreen() const;

    static void RegisterType();

    // The end screen above this object, found when it wakes unless configured.
    engine::Ref<EndScreen> _parentScreen;

private:
    EndScreen* Parent();
};
