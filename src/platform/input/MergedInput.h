#pragma once
// MergedInput: a device's input with injected events on top, so a pilot can play in a real window
// (attract mode) while the window's own events still arrive.

#include "platform/input/HeadlessInput.h"
#include "platform/input/InputBackend.h"

#include <memory>

namespace engine {

class MergedInput final : public InputBackend {
public:
    explicit MergedInput(std::unique_ptr<InputBackend> device)
        : device_(std::move(device)), injected_(device_->screen()) {}

    std::string_view name() const override { return "merged"; }
    void Poll(double now, std::vector<InputEvent>& out) override {
        device_->Poll(now, out);
        injected_.Poll(now, out);
    }
    // The device's screen: injected touches are given in its pixels.
    ScreenMetrics screen() const override { return device_->screen(); }

    HeadlessInput& injected() { return injected_; }

private:
    std::unique_ptr<InputBackend> device_;
    HeadlessInput injected_;
};

}  // namespace engine
