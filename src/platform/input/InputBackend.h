#pragma once
// InputBackend: where raw input comes from — a window (SDL), or a script (the headless one).

#include "platform/input/InputEvent.h"

#include <string_view>
#include <vector>

namespace engine {

struct ScreenMetrics {
    int width = 540;
    int height = 960;
    float dpi = 0.0f;  // 0 when the platform reports no density
};

class InputBackend {
public:
    virtual ~InputBackend() = default;

    virtual std::string_view name() const = 0;
    // Appends the events since the last call, oldest first. `now` is the engine's real time of
    // the frame being sampled; events carry no later timestamp.
    virtual void Poll(double now, std::vector<InputEvent>& out) = 0;
    virtual ScreenMetrics screen() const = 0;
};

}  // namespace engine
