/*
 * Checks that a merged backend hands out the real device's events ahead of injected ones and
 * reports the device's screen. The fake device gives a single key press on its first poll, which
 * makes both the order and any repeated delivery visible.
 */
#include <gtest/gtest.h>

#include "platform/input/MergedInput.h"

#include <memory>
#include <vector>

using namespace engine;

namespace {

// A device with its own screen and one queued key press.
class FakeDevice final : public InputBackend {
public:
    std::string_view name() const override { return "fake"; }
    // Appends to the list and leaves what is already there. Dropping the flag first makes later
    // polls add nothing.
    void Poll(double now, std::vector<InputEvent>& out) override {
        if (!pending) return;
        pending = false;
        InputEvent e;
        e.type = InputEventType::KeyDown;
        e.key = Key::Escape;
        e.timestamp = now;
        out.push_back(e);
    }
    ScreenMetrics screen() const override { return {720, 1280, 96.0f}; }
    bool pending = true;
};

}  // namespace

TEST(MergedInputTest, DeviceEventsComeFirstThenTheInjectedOnesOnTheDevicesScreen) {
    MergedInput merged(std::make_unique<FakeDevice>());
    EXPECT_EQ(merged.screen().width, 720);
    EXPECT_EQ(merged.screen().dpi, 96.0f);

    // Injected before the poll, yet expected second: the order goes by source.
    merged.injected().InjectTouch(3, HeadlessInput::TouchAction::Down, {100, 200});
    std::vector<InputEvent> events;
    merged.Poll(1.5, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::KeyDown);
    EXPECT_EQ(events[1].type, InputEventType::TouchDown);
    EXPECT_EQ(events[1].id, 3);
    EXPECT_EQ(events[1].position, Vector2(100, 200));

    events.clear();
    merged.Poll(1.6, events);
    EXPECT_TRUE(events.empty()) << "each event is delivered once";
}
