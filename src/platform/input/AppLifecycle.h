#pragma once
// AppLifecycle: the application going to the background and back, and a request to quit, for
// code that is not a component (components get OnApplicationPause).

#include "platform/core/Signal.h"

namespace engine {

class AppLifecycle {
public:
    // true: sent to the background; false: back in front. Raised by the input system when the
    // engine's paused state changes.
    static Signal<bool>& pauseChanged();
    static bool paused();

    // The platform (or the game) asked to close; the main loop reads this and stops.
    static void RequestQuit();
    static bool quitRequested();

    // Engine side.
    static void NotifyPaused(bool paused);
    static void Reset();
};

}  // namespace engine
