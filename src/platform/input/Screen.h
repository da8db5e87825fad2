#pragma once
// Screen: the size of the drawable area in pixels and its density, as the input back end reports
// them each frame.

#include "platform/input/InputBackend.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Dots per inch; 0 when the platform reports none (callers that divide by it must cope).
    static float dpi();
    static const ScreenMetrics& metrics();

    // Engine side: the input system keeps this up to date.
    static void Set(const ScreenMetrics& metrics);
    static void Reset();
};

}  // namespace engine
