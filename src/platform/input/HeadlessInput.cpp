/*
 * Stands in for real input devices by producing events from code. Injected events wait in a list
 * and all go out at the next Poll, while queued swipes, taps and key presses are played back one
 * step per Poll. Several gestures advance side by side, and each Poll puts the injected events
 * ahead of the gesture events.
 */
#include "platform/input/HeadlessInput.h"

#include <algorithm>

namespace engine {

HeadlessInput::HeadlessInput(ScreenMetrics screen) : screen_(screen) {
    pending_.reserve(64);
    gestures_.reserve(8);
}

void HeadlessInput::SetScreen(int width, int height, float dpi) { screen_ = ScreenMetrics{width, height, dpi}; }

void HeadlessInput::Push(InputEventType type, int id, Key key, Vector2 position) {
    // The zero timestamp is a placeholder that Poll replaces with its own time.
    pending_.push_back(InputEvent{type, 0.0, id, key, position});
}

void HeadlessInput::InjectTouch(int fingerId, TouchAction action, Vector2 positionPixels) {
    // Indexed by the numeric value of TouchAction, so the order here must match that enum.
    static constexpr InputEventType kTypes[] = {InputEventType::TouchDown, InputEventType::TouchMove,
                                                InputEventType::TouchUp, InputEventType::TouchCancel};
    Push(kTypes[static_cast<int>(action)], fingerId, Key::None, positionPixels);
}

void HeadlessInput::InjectKey(Key key, bool down) {
    Push(down ? InputEventType::KeyDown : InputEventType::KeyUp, 0, key, {});
}

void HeadlessInput::InjectMouseMove(Vector2 positionPixels) {
    Push(InputEventType::MouseMove, 0, Key::None, positionPixels);
}

void HeadlessInput::InjectMouseButton(int button, bool down) {
    // The button number travels in the id field, which touches use for the finger.
    Push(down ? InputEventType::MouseDown : InputEventType::MouseUp, button, Key::None, {});
}

void HeadlessInput::InjectPause(bool paused) {
    Push(paused ? InputEventType::Pause : InputEventType::Resume, 0, Key::None, {});
}

void HeadlessInput::InjectQuit() { Push(InputEventType::Quit, 0, Key::None, {}); }

void HeadlessInput::QueueSwipe(int fingerId, Vector2 from, Vector2 to, int moveFrames, bool lift) {
    Gesture g;
    g.kind = Gesture::Kind::Swipe;
    g.fingerId = fingerId;
    g.from = from;
    g.to = to;
    // At least one move keeps the division in Step from having a zero divisor.
    g.moveFrames = std::max(moveFrames, 1);
    g.lift = lift;
    gestures_.push_back(g);
}

void HeadlessInput::QueueTap(int fingerId, Vector2 at) {
    Gesture g;
    g.kind = Gesture::Kind::Tap;
    g.fingerId = fingerId;
    g.from = at;
    g.to = at;
    gestures_.push_back(g);
}

void HeadlessInput::QueueKeyPress(Key key) {
    Gesture g;
    g.kind = Gesture::Kind::KeyPress;
    g.key = key;
    gestures_.push_back(g);
}

// Injected events stay pending; a gesture cut off midway sends nothing more, not even its release.
void HeadlessInput::ClearQueued() { gestures_.clear(); }

// Emits the gesture's next event and returns whether steps remain.
bool HeadlessInput::Step(Gesture& g, double now, std::vector<InputEvent>& out) const {
    const int step = g.step++;
    auto emit = [&](InputEventType type, Vector2 at) { out.push_back(InputEvent{type, now, g.fingerId, g.key, at}); };
    switch (g.kind) {
        case Gesture::Kind::Swipe:
            if (step == 0) {
                emit(InputEventType::TouchDown, g.from);
            } else if (step <= g.moveFrames) {
                // With 4 move frames, steps 1 to 4 give t = 0.25, 0.5, 0.75 and 1, so the last
                // move lands on the target and step 5 lifts the finger.
                const float t = static_cast<float>(step) / static_cast<float>(g.moveFrames);
                emit(InputEventType::TouchMove, g.from + (g.to - g.from) * t);
            } else {
                if (g.lift) emit(InputEventType::TouchUp, g.to);
                return false;
            }
            // Without a lift the swipe ends at its last move, leaving the finger down.
            return !(step == g.moveFrames && !g.lift);
        case Gesture::Kind::Tap:
            emit(step == 0 ? InputEventType::TouchDown : InputEventType::TouchUp, g.from);
            return step == 0;
        case Gesture::Kind::KeyPress:
            emit(step == 0 ? InputEventType::KeyDown : InputEventType::KeyUp, {});
            return step == 0;
    }
    return false;
}

void HeadlessInput::Poll(double now, std::vector<InputEvent>& out) {
    for (InputEvent& e : pending_) {
        e.timestamp = now;
        out.push_back(e);
    }
    pending_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < gestures_.size(); ++i) {
        // Unfinished gestures slide forward over finished ones, keeping their order; `kept` never
        // passes `i`, so no unread entry is overwritten.
        if (Step(gestures_[i], now, out)) gestures_[kept++] = gestures_[i];
    }
    gestures_.resize(kept);
}

}  // namespace engine
