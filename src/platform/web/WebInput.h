#pragma once
// WebInput: the input back end of the page — the canvas's touches (several fingers), the mouse as
// finger 0, keys by their place on the keyboard, and the page hidden or shown as the app going to
// the background and back. Positions in device pixels, origin bottom-left.

#include "platform/input/InputBackend.h"

#include <array>
#include <cstdint>
#include <vector>

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenVisibilityChangeEvent;

namespace engine {

class WebCanvas;

class WebInput final : public InputBackend {
public:
    static constexpr int kMouseFingerId = 0;
    static constexpr int kMaxFingers = 10;
    // CSS pixels per inch as a phone shows them, and as a desktop does.
    static constexpr float kPhoneCssDpi = 160.0f;
    static constexpr float kDesktopCssDpi = 96.0f;

    explicit WebInput(const WebCanvas& canvas);
    ~WebInput() override;
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    std::string_view name() const override { return "web"; }
    void Poll(double now, std::vector<InputEvent>& out) override;
    ScreenMetrics screen() const override;

    // The density of a screen showing `pixelRatio` device pixels per CSS pixel.
    static float DpiFor(bool touchScreen, float pixelRatio);

private:
    struct Pending {
        InputEvent event;
        double browserMs = 0.0;  // the browser's clock (performance.now) when it happened
    };
    struct Finger {
        bool live = false;
        long browserId = 0;
        Vector2 at{0.0f, 0.0f};
    };

    static int OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static int OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static int OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static int OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    void Queue(InputEventType type, int id, Vector2 at, Key key = Key::None);
    void CancelHeld();
    int FindFinger(long browserId) const;
    int AddFinger(long browserId);
    Vector2 FromCss(long x, long y) const;

    const WebCanvas& canvas_;
    std::vector<Pending> pending_;
    std::array<Finger, kMaxFingers> fingers_{};
    bool mouseDragging_ = false;
    bool touchScreen_ = false;
    double lastPoll_ = 0.0;
    bool warnedFingers_ = false;
};

}  // namespace engine
