#pragma once
// ChallengeRankUnlockScreen: announces a challenge rank-up; its content binds to the challenge
// manager's keys. Reaching rank 40 also brings up the level-40 screen.

#include "framework/Screen.h"

class ChallengeRankUnlockScreen : public Vellicor::Screen {
    LANES_COMPONENT(ChallengeRankUnlockScreen)
public:
    // The rank read here is the one before the rank-up (the end screen shows this screen first).
    static constexpr int kRankBeforeLevel40 = 39;

    ChallengeRankUnlockScreen() = default;

    void OnOKPressed();

    static void RegisterType();
};
