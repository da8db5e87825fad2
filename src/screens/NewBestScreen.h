#pragma once
// NewBestScreen: the "new best" panel the end screen shows when leaving after a record run.

#include "framework/Screen.h"

class NewBestScreen : public Vellicor::Screen {
    LANES_COMPONENT(NewBestScreen)
public:
    NewBestScreen() = default;

    void OnOKPressed();
    // Kept for the unlock sequences that call it on every panel; nothing to continue here.
    void ContinueUnlockSequence() {}

    static void RegisterType();

protected:
    void OnShow() override {}
    void OnHide() override {}
};
