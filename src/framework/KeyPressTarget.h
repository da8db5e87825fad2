#pragma once
// KeyPressTarget: something on a screen that answers the back key (the game's key handlers).
// The screen manager finds it by type on the top screen, so the framework needs no game class.

namespace Vellicor {

class KeyPressTarget {
public:
    virtual ~KeyPressTarget() = default;
    // Acts as if its control was used (a key handler clicks its button).
    virtual void Trigger() = 0;

protected:
    KeyPressTarget() = default;
    KeyPressTarget(const KeyPressTarget&) = default;
    KeyPressTarget& operator=(const KeyPressTarget&) = default;
};

}  // namespace Vellicor
