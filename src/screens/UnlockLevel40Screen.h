#pragma once
// UnlockLevel40Screen: announces party mode, shown by the rank-up screen when rank 39 is done.

#include "framework/Screen.h"

class UnlockLevel40Screen : public Vellicor::Screen {
    LANES_COMPONENT(UnlockLevel40Screen)
public:
    UnlockLevel40Screen() = default;

    void OnOKPressed();
    // Kept for the unlock sequences that call it on every panel; nothing to continue here.
    void ContinueUnlockSequence() {}

    static void RegisterType();

protected:
    void OnShow() override {}
    void OnHide() override {}
};
