#pragma once
// Input: what game code asks about touches, keys and the mouse this frame. Reads the running
// input system; without one there are no touches and no key is down.

#include "platform/input/Key.h"
#include "platform/input/Touch.h"

#include <span>

namespace engine {

class Input {
public:
    static int touchCount();
    // In the order the fingers went down. Out of range: logged once, a Canceled touch with fingerId -1.
    static const Touch& GetTouch(int index);
    static std::span<const Touch> touches();

    // Held now.
    static bool GetKey(Key key);
    // Went down (up) this frame; true for exactly one frame.
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    // Pixels, origin bottom-left. Buttons: 0 left, 1 right, 2 middle.
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
};

}  // namespace engine
