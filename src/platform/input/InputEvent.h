#pragma once
// InputEvent: one raw event from the platform, before the input system turns the frame's events
// into touches and key states.

#include "platform/core/Math.h"
#include "platform/input/Key.h"

#include <cstdint>

namespace engine {

enum class InputEventType : std::uint8_t {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp,
    MouseMove,
    MouseDown,
    MouseUp,
    Pause,   // the application went to the background
    Resume,  // and came back
    Quit,
};

struct InputEvent {
    InputEventType type = InputEventType::TouchMove;
    // Seconds on the engine's real-time clock (Time::realtimeSinceStartup); back ends convert.
    double timestamp = 0.0;
    int id = 0;  // finger id for touches, button (0 left, 1 right, 2 middle) for the mouse
    Key key = Key::None;
    // Pixels, origin bottom-left, y up (back ends whose platform counts from the top flip it).
    Vector2 position{0.0f, 0.0f};
};

}  // namespace engine
