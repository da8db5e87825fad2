/*
 * Turns the browser's touch, mouse, keyboard and visibility callbacks into the engine's input
 * events. Each callback gets the WebInput through its user pointer, converts positions to
 * bottom-left device pixels and appends to pending_ with the browser's time. Poll later moves that
 * queue into the caller's list, translating the times to the engine's clock. Touches hold a slot
 * in fingers_ from start to end, and a left-button drag is reported both as mouse events and as a
 * finger, with mouseDragging_ tying press, moves and release together.
 */
#include "platform/web/WebInput.h"

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <string_view>

namespace engine {

namespace {

// This is Emscripten's marker for the window, not a selector: pass it to the callback setters but
// never read it as text.
const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

// KeyboardEvent.code: the key's place, so WASD steers on any layout.
Key KeyFor(std::string_view code) {
    // "KeyW" is 22 letters after 'A', so it becomes the value 22 after Key::A. This relies on the
    // letters being consecutive in Key, as the next two cases do for the digits and function keys.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code[5] - '0'));
    }
    // F5 and above fall through to Key::None, so OnKey leaves them to the browser, page reload
    // included.
    if (code.size() == 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '4') {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code[1] - '1'));
    }
    struct Named {
        std::string_view code;
        Key key;
    };
    constexpr Named kNamed[] = {
        {"Escape", Key::Escape},         {"BrowserBack", Key::Escape},     {"Enter", Key::Return},
        {"NumpadEnter", Key::Return},    {"Space", Key::Space},            {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},               {"ShiftLeft", Key::LeftShift},    {"ArrowUp", Key::UpArrow},
        {"ArrowDown", Key::DownArrow},   {"ArrowLeft", Key::LeftArrow},    {"ArrowRight", Key::RightArrow},
    };
    for (const Named& n : kNamed) {
        if (n.code == code) return n.key;
    }
    return Key::None;
}

// The browser numbers the buttons left 0, middle 1, right 2, while the engine has right as 1 and
// middle as 2. Other buttons give -1, which OnMouse drops.
int EngineButton(unsigned short button) {
    switch (button) {
        case 0: return 0;
        case 2: return 1;
        case 1: return 2;
        default: return -1;
    }
}

}  // namespace

// The callbacks keep the address of this object and read canvas_, so the canvas must outlive it.
// The canvas should have been measured by now, because the log line at the end already derives the
// dpi from its ratio.
WebInput::WebInput(const WebCanvas& canvas) : canvas_(canvas) {
    // Room for a usual burst of events, not a limit; Poll's clear keeps the capacity.
    pending_.reserve(64);
    touchScreen_ = EM_ASM_INT({ return (navigator.maxTouchPoints || 0) > 0 ? 1 : 0; }) != 0;
    const char* target = WebCanvas::kSelector;
    emscripten_set_touchstart_callback(target, this, EM_FALSE, &WebInput::OnTouch);
    emscripten_set_touchmove_callback(target, this, EM_FALSE, &WebInput::OnTouch);
    emscripten_set_touchend_callback(target, this, EM_FALSE, &WebInput::OnTouch);
    emscripten_set_touchcancel_callback(target, this, EM_FALSE, &WebInput::OnTouch);
    emscripten_set_mousedown_callback(target, this, EM_FALSE, &WebInput::OnMouse);
    // Moves and releases outside the canvas still end a drag that began on it.
    emscripten_set_mousemove_callback(kWindow, this, EM_FALSE, &WebInput::OnMouse);
    emscripten_set_mouseup_callback(kWindow, this, EM_FALSE, &WebInput::OnMouse);
    emscripten_set_keydown_callback(kWindow, this, EM_FALSE, &WebInput::OnKey);
    emscripten_set_keyup_callback(kWindow, this, EM_FALSE, &WebInput::OnKey);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebInput::OnVisibility);
    Log::Info("input: touch screen {}, {} dpi", touchScreen_ ? "yes" : "no", screen().dpi);
}

WebInput::~WebInput() {
    const char* target = WebCanvas::kSelector;
    emscripten_set_touchstart_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(kWindow, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(kWindow, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(kWindow, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(kWindow, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

// A touch screen at ratio 3 gives 160 * 3 = 480 dpi, a desktop at 1.5 gives 96 * 1.5 = 144. A
// ratio of zero or less counts as 1, so the result stays above zero.
float WebInput::DpiFor(bool touchScreen, float pixelRatio) {
    const float ratio = pixelRatio > 0.0f ? pixelRatio : 1.0f;
    return (touchScreen ? kPhoneCssDpi : kDesktopCssDpi) * ratio;
}

ScreenMetrics WebInput::screen() const {
    return ScreenMetrics{canvas_.drawableWidth(), canvas_.drawableHeight(), DpiFor(touchScreen_, canvas_.pixelRatio())};
}

void WebInput::Poll(double now, std::vector<InputEvent>& out) {
    const double browserNow = emscripten_get_now();
    // The lower bound must not exceed now, or the clamp below would be undefined; the min covers a
    // clock that has stepped back.
    const double earliest = std::min(lastPoll_, now);
    for (Pending& p : pending_) {
        const double age = std::max(0.0, browserNow - p.browserMs) / 1000.0;
        // Only the age crosses between the two clocks, since their zero points may differ. With
        // now 10.0 and the last poll at 9.98, an event 5 ms old gets 9.995. One 50 ms old would
        // get 9.95 and is raised to 9.98, so it cannot fall before the previous poll.
        p.event.timestamp = std::clamp(now - age, earliest, now);
        out.push_back(p.event);
    }
    pending_.clear();
    lastPoll_ = now;
}

// The event's own timestamp stays 0.0 until Poll works it out from the browser time stored beside
// it.
void WebInput::Queue(InputEventType type, int id, Vector2 at, Key key) {
    pending_.push_back(Pending{InputEvent{type, 0.0, id, key, at}, emscripten_get_now()});
}

// Scales to device pixels and flips y, which the browser counts downwards. With a drawable height
// of 800 and a ratio of 2, y = 100 becomes 800 - 200 = 600.
Vector2 WebInput::FromCss(long x, long y) const {
    const float ratio = canvas_.pixelRatio();
    const auto height = static_cast<float>(canvas_.drawableHeight());
    return {static_cast<float>(x) * ratio, height - static_cast<float>(y) * ratio};
}

int WebInput::FindFinger(long browserId) const {
    for (int i = 0; i < kMaxFingers; ++i) {
        const Finger& f = fingers_[static_cast<std::size_t>(i)];
        if (f.live && f.browserId == browserId) return i;
    }
    return -1;
}

// Takes the lowest free slot, so finger ids stay small and are reused: if slots 0 and 1 are held
// and 0 lifts, the next touch gets slot 0 again. Returns -1 when all are taken, with a warning the
// first time.
int WebInput::AddFinger(long browserId) {
    for (int i = 0; i < kMaxFingers; ++i) {
        Finger& f = fingers_[static_cast<std::size_t>(i)];
        if (!f.live) {
            f = Finger{true, browserId, {0.0f, 0.0f}};
            return i;
        }
    }
    if (!warnedFingers_) {
        warnedFingers_ = true;
        Log::Warning("more than {} fingers touch the screen; the extra ones are ignored", kMaxFingers);
    }
    return -1;
}

int WebInput::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* input = static_cast<WebInput*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also carries touches that had no part in this event; queueing them would repeat
        // old positions.
        if (!t.isChanged) continue;
        int slot = input->FindFinger(t.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && slot < 0) slot = input->AddFinger(t.identifier);
        // A touch that found no slot at its start is skipped here for its later moves and its end
        // too.
        if (slot < 0) continue;
        Finger& finger = input->fingers_[static_cast<std::size_t>(slot)];
        const Vector2 at = input->FromCss(t.targetX, t.targetY);
        finger.at = at;
        const int id = slot + 1;  // finger 0 is the mouse
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: input->Queue(InputEventType::TouchDown, id, at); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: input->Queue(InputEventType::TouchMove, id, at); break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                input->Queue(InputEventType::TouchUp, id, at);
                // Freed only after the final event is queued; from here a new touch may take the
                // slot and its id.
                finger.live = false;
                break;
            default:
                input->Queue(InputEventType::TouchCancel, id, at);
                finger.live = false;
                break;
        }
    }
    // Handled: the page neither scrolls nor sends the mouse events a browser makes from touches.
    return EM_TRUE;
}

// Client coordinates count from the viewport, so the corner from the last Measure is subtracted
// first: clientX 500 with the canvas at 120 is 380 CSS pixels into it. The result may lie outside
// the canvas during a drag.
int WebInput::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* input = static_cast<WebInput*>(self);
    // Moves and releases are heard on the window: measure from the canvas's corner, not the target's.
    const Vector2 at = input->FromCss(static_cast<long>(static_cast<double>(e->clientX) - input->canvas_.cssLeft()),
                                      static_cast<long>(static_cast<double>(e->clientY) - input->canvas_.cssTop()));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input->Queue(InputEventType::MouseMove, 0, at);
        if (input->mouseDragging_) input->Queue(InputEventType::TouchMove, kMouseFingerId, at);
        return EM_FALSE;
    }
    const int button = EngineButton(e->button);
    if (button < 0) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // This also drops the release that follows a drag CancelHeld has already ended.
    if (!down && button == 0 && !input->mouseDragging_) return EM_FALSE;  // pressed outside the canvas
    input->Queue(down ? InputEventType::MouseDown : InputEventType::MouseUp, button, at);
    if (button == 0) {
        input->mouseDragging_ = down;
        input->Queue(down ? InputEventType::TouchDown : InputEventType::TouchUp, kMouseFingerId, at);
    }
    return down ? EM_TRUE : EM_FALSE;
}

int WebInput::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    // Auto-repeat queues nothing, so holding a key does not produce a stream of KeyDown events.
    if (e->repeat) return EM_TRUE;
    const Key key = KeyFor(e->code);
    if (key == Key::None) return EM_FALSE;  // the browser's own shortcuts keep working
    static_cast<WebInput*>(self)->Queue(type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEventType::KeyDown
                                                                           : InputEventType::KeyUp,
                                         0, {}, key);
    return EM_TRUE;
}

int WebInput::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto* input = static_cast<WebInput*>(self);
    if (e->hidden) {
        // The browser may give the page no further frame while it is hidden: pause now.
        if (Engine::Exists()) Engine::Current().SetApplicationPaused(true);
        // Runs before Pause is queued, so Poll delivers the cancels ahead of it and no touch is
        // left held across the pause.
        input->CancelHeld();
        input->Queue(InputEventType::Pause, 0, {});
    } else {
        input->Queue(InputEventType::Resume, 0, {});
    }
    return EM_FALSE;
}

// Ends whatever is still pressed, because the releases may never reach a hidden page. Clearing
// live and mouseDragging_ also makes late moves or releases of those touches and that drag count
// for nothing.
void WebInput::CancelHeld() {
    for (int i = 0; i < kMaxFingers; ++i) {
        Finger& f = fingers_[static_cast<std::size_t>(i)];
        if (!f.live) continue;
        f.live = false;
        Queue(InputEventType::TouchCancel, i + 1, f.at);
    }
    if (mouseDragging_) {
        mouseDragging_ = false;
        Queue(InputEventType::TouchCancel, kMouseFingerId, {});
    }
}

}  // namespace engine
