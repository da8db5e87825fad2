#pragma once
// HeadlessInput: an input back end fed by code — tests and the autopilot inject touches and keys,
// or queue whole gestures that play out one step per frame. Every event is stamped with the time
// of the frame that takes it, as a finger sampled once a frame would be.

#include "platform/input/InputBackend.h"

#include <vector>

namespace engine {

class HeadlessInput : public InputBackend {
public:
    enum class TouchAction { Down, Move, Up, Cancel };

    // A phone-like portrait screen by default.
    explicit HeadlessInput(ScreenMetrics screen = {540, 960, 160.0f});

    std::string_view name() const override { return "headless"; }
    void Poll(double now, std::vector<InputEvent>& out) override;
    ScreenMetrics screen() const override { return screen_; }

    void SetScreen(int width, int height, float dpi);

    // Taken by the next frame.
    void InjectTouch(int fingerId, TouchAction action, Vector2 positionPixels);
    void InjectKey(Key key, bool down);
    void InjectMouseMove(Vector2 positionPixels);
    void InjectMouseButton(int button, bool down);
    void InjectPause(bool paused);
    void InjectQuit();

    // Down at `from` on the next frame, then `moveFrames` frames moving in equal steps to `to`,
    // then (when `lift`) up at `to` on the frame after.
    void QueueSwipe(int fingerId, Vector2 from, Vector2 to, int moveFrames, bool lift = true);
    // Down on the next frame, up on the one after.
    void QueueTap(int fingerId, Vector2 at);
    void QueueKeyPress(Key key);
    bool hasQueuedGestures() const { return !gestures_.empty(); }
    void ClearQueued();

private:
    struct Gesture {
        enum class Kind { Swipe, Tap, KeyPress } kind = Kind::Swipe;
        int fingerId = 0;
        Vector2 from{0.0f, 0.0f};
        Vector2 to{0.0f, 0.0f};
        int moveFrames = 0;
        bool lift = true;
        Key key = Key::None;
        int step = 0;
    };
    // Emits this frame's step; false when the gesture is over.
    bool Step(Gesture& g, double now, std::vector<InputEvent>& out) const;
    void Push(InputEventType type, int id, Key key, Vector2 position);

    ScreenMetrics screen_;
    std::vector<InputEvent> pending_;
    std::vector<Gesture> gestures_;
};

}  // namespace engine
