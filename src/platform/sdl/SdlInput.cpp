/*
 * Turns SDL's event queue into the engine's timestamped input events. Poll drains the queue, dates
 * each event through TimeOf and hands it to Translate, which picks a handler by kind. The handlers
 * append to the caller's list and keep a record of held fingers, held buttons and the mouse
 * position, which CancelHeld uses to release them when focus is lost or the app leaves the
 * foreground. Positions are flipped to a bottom-left origin with the size and scale that Measure
 * reads at construction and after size or display changes.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/core/Log.h"
#include "platform/object/Engine.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

constexpr float kDesktopDpi = 96.0f;
constexpr float kPhoneDpi = 160.0f;
// Densities outside this range are a display reporting nonsense.
constexpr float kMinSaneDpi = 20.0f;
constexpr float kMaxSaneDpi = 2000.0f;

// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle 2. Other buttons
// give -1, which OnMouseButton drops.
int EngineButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Scancodes, not key symbols: the keys' places, so that WASD steers on any keyboard layout.
Key KeyFor(SDL_Scancode code) {
    // The offset arithmetic needs Key::A to Key::Z to be contiguous and in order: D is 3 past A in
    // SDL's codes, so it becomes Key::A + 3. The digit and F-key runs below rely on the same.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F4) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        // SDL places 0 after 9, so it can't join the run that starts at 1.
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the phone's back key
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        default: return Key::None;
    }
}

// `id` is the finger for touch events, the button for mouse button events, and 0 for the rest.
InputEvent Event(InputEventType type, double time, int id, Vector2 at, Key key = Key::None) {
    return InputEvent{type, time, id, key, at};
}

}  // namespace

// The constructing thread is recorded as the main one, and Watch pauses the engine only when
// called on it.
SdlInput::SdlInput(SDL_Window* window, TickSource ticks)
    : window_(window),
      windowId_(window ? SDL_GetWindowID(window) : 0),
      ticks_(ticks ? std::move(ticks) : TickSource([] { return static_cast<std::uint32_t>(SDL_GetTicks()); })),
      mainThread_(SDL_ThreadID()) {
    if (!window_) Log::Error("SdlInput was given no window; touches are read against a {}x{} screen", screen_.width,
                             screen_.height);
    Measure();
    SDL_AddEventWatch(&SdlInput::Watch, this);
}

// SDL holds a raw `this`, so the watch has to go before the object does, removed with the same
// function and pointer it was added with.
SdlInput::~SdlInput() { SDL_DelEventWatch(&SdlInput::Watch, this); }

// A phone at scale 3 gives 480, a desktop at scale 2 gives 192. A scale of zero or less counts as
// 1.
float SdlInput::FallbackDpi(RuntimePlatform platform, float pixelScale) {
    const float scale = pixelScale > 0.0f ? pixelScale : 1.0f;
    return (platform == RuntimePlatform::Desktop ? kDesktopDpi : kPhoneDpi) * scale;
}

int SdlInput::Watch(void* self, SDL_Event* event) {
    // The OS may not give the main loop another frame before it suspends the app: pause now. A
    // watch called from another thread (Android's UI thread) leaves it to the queued event.
    const auto* input = static_cast<const SdlInput*>(self);
    if (event->type == SDL_APP_WILLENTERBACKGROUND && SDL_ThreadID() == input->mainThread_ && Engine::Exists()) {
        Engine::Current().SetApplicationPaused(true);
    }
    // SDL ignores a watch's result; the event is still queued, and Poll later turns it into
    // cancels and a Pause.
    return 0;
}

void SdlInput::Measure() {
    if (!window_) return;
    int points[2] = {0, 0};
    int pixels[2] = {0, 0};
    SDL_GetWindowSize(window_, &points[0], &points[1]);
    SDL_GetWindowSizeInPixels(window_, &pixels[0], &pixels[1]);
    if (pixels[0] <= 0 || pixels[1] <= 0) return;  // minimised: keep the last size
    screen_.width = pixels[0];
    screen_.height = pixels[1];
    // Pixels per window point: a window 800 points and 1600 pixels wide gives 2. FromWindow needs
    // this because SDL reports the mouse in points.
    pixelScaleX_ = points[0] > 0 ? static_cast<float>(pixels[0]) / static_cast<float>(points[0]) : 1.0f;
    pixelScaleY_ = points[1] > 0 ? static_cast<float>(pixels[1]) / static_cast<float>(points[1]) : 1.0f;

    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // The display index is checked first, so a failed lookup never reaches the density query and
    // `dpi` stays 0.
    const bool answered = display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0;
    if (answered && dpi >= kMinSaneDpi && dpi <= kMaxSaneDpi) {
        screen_.dpi = dpi;
        return;
    }
    screen_.dpi = FallbackDpi(Application::platform(), pixelScaleX_);
    // Measure runs again on each resize, so the message is logged once while the fallback itself
    // is recomputed every time.
    if (!reportedDpiFallback_) {
        reportedDpiFallback_ = true;
        Log::Info("the display reports no usable density ({}); assuming {} dpi",
                  answered ? fmt::format("it says {}", dpi) : std::string(SDL_GetError()), screen_.dpi);
    }
}

// Converts SDL's millisecond stamp to the caller's clock by age: with now = 10.0 and nowTicks =
// 5000, a stamp of 4984 is 16 ms old and gives 9.984.
double SdlInput::TimeOf(std::uint32_t eventTicks, double now, std::uint32_t nowTicks) const {
    // Unsigned difference: right across the 49-day wrap of the millisecond clock.
    const std::uint32_t age = nowTicks - eventTicks;
    // A stamp of 5003 against 5000 wraps to an age just under 2^32, so anything over half the
    // range is taken as newer than the reading.
    if (age > 0x7fffffffu) return now;  // stamped after the clock was read
    // No event is dated before the previous poll. The inner min keeps the lower bound from passing
    // the upper one if `now` runs backwards, which std::clamp doesn't allow.
    return std::clamp(now - static_cast<double>(age) / 1000.0, std::min(lastPoll_, now), now);
}

void SdlInput::Poll(double now, std::vector<InputEvent>& out) {
    // Read once, so that the whole batch is aged against the same pair of `now` and ticks.
    const std::uint32_t nowTicks = ticks_();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) Translate(e, TimeOf(e.common.timestamp, now, nowTicks), out);
    // Set after the loop, because TimeOf uses the previous poll's time as the lower bound for this
    // batch.
    lastPoll_ = now;
}

void SdlInput::Translate(const SDL_Event& e, double time, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: OnFinger(e, time, out); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: OnMouseButton(e, time, out); break;
        case SDL_MOUSEMOTION: OnMouseMotion(e, time, out); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: OnKey(e, time, out); break;
        case SDL_WINDOWEVENT: OnWindow(e, time, out); break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Held input is released ahead of the Pause, so the list shows the lifts first.
            CancelHeld(time, out);
            out.push_back(Event(InputEventType::Pause, time, 0, {}));
            break;
        case SDL_APP_DIDENTERFOREGROUND: out.push_back(Event(InputEventType::Resume, time, 0, {})); break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING: out.push_back(Event(InputEventType::Quit, time, 0, {})); break;
        default: break;
    }
}

// SDL's touch coordinates run from 0 to 1 with y down: (0.25, 0.25) on a 1000x2000 screen becomes
// (250, 1500).
Vector2 SdlInput::FromNormalised(float x, float y) const {
    const auto w = static_cast<float>(screen_.width);
    const auto h = static_cast<float>(screen_.height);
    return {x * w, (1.0f - y) * h};
}

// With a scale of 2 and a height of 1200 pixels, the window point (100, 50) becomes (200, 1100).
Vector2 SdlInput::FromWindow(int x, int y) const {
    const auto h = static_cast<float>(screen_.height);
    return {static_cast<float>(x) * pixelScaleX_, h - static_cast<float>(y) * pixelScaleY_};
}

// A slot keeps its old ids after the finger lifts, so `live` has to be checked along with them.
int SdlInput::FindFinger(std::int64_t touch, std::int64_t finger) const {
    for (int i = 0; i < kMaxFingers; ++i) {
        const Finger& f = fingers_[static_cast<std::size_t>(i)];
        if (f.live && f.touch == touch && f.finger == finger) return i;
    }
    return -1;
}

// Takes the lowest free slot, so ids are reused: if fingers 1 and 2 are down and 1 lifts, the next
// finger is 1 again. Returns -1 when all slots are taken.
int SdlInput::AddFinger(std::int64_t touch, std::int64_t finger) {
    for (int i = 0; i < kMaxFingers; ++i) {
        Finger& f = fingers_[static_cast<std::size_t>(i)];
        if (!f.live) {
            f = Finger{true, touch, finger, {0.0f, 0.0f}};
            return i;
        }
    }
    if (!warnedFingers_) {
        warnedFingers_ = true;
        Log::Warning("more than {} fingers touch the screen; the extra ones are ignored", kMaxFingers);
    }
    return -1;
}

void SdlInput::OnFinger(const SDL_Event& e, double time, std::vector<InputEvent>& out) {
    const SDL_TouchFingerEvent& t = e.tfinger;
    if (t.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of the mouse; the mouse itself is read
    int slot = FindFinger(t.touchId, t.fingerId);
    if (e.type == SDL_FINGERDOWN && slot < 0) slot = AddFinger(t.touchId, t.fingerId);
    // Drops moves and lifts of fingers that have no slot: those beyond the limit, and those
    // CancelHeld has already ended.
    if (slot < 0) return;
    // Slot + 1: finger 0 is the mouse.
    const int id = slot + 1;
    const Vector2 at = FromNormalised(t.x, t.y);
    // Kept so that CancelHeld can report where the finger last was.
    fingers_[static_cast<std::size_t>(slot)].at = at;
    switch (e.type) {
        case SDL_FINGERDOWN: out.push_back(Event(InputEventType::TouchDown, time, id, at)); break;
        case SDL_FINGERMOTION: out.push_back(Event(InputEventType::TouchMove, time, id, at)); break;
        default:
            out.push_back(Event(InputEventType::TouchUp, time, id, at));
            // Frees the slot only after the TouchUp has been sent with its id.
            fingers_[static_cast<std::size_t>(slot)].live = false;
            break;
    }
}

void SdlInput::MoveMouse(Vector2 to, double time, std::vector<InputEvent>& out) {
    if (to == mouse_) return;
    mouse_ = to;
    out.push_back(Event(InputEventType::MouseMove, time, 0, to));
}

void SdlInput::OnMouseButton(const SDL_Event& e, double time, std::vector<InputEvent>& out) {
    const SDL_MouseButtonEvent& b = e.button;
    if (b.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a touch, read as a touch already
    const int button = EngineButton(b.button);
    if (button < 0) return;
    const auto bit = static_cast<std::uint8_t>(1u << button);
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const Vector2 at = FromWindow(b.x, b.y);
    // The move goes out before the button edge, so a reader of the list has the mouse in place
    // when the press arrives.
    MoveMouse(at, time, out);
    // For example, after CancelHeld has sent a MouseUp the bit is clear, so the real release
    // arriving later is dropped instead of being sent twice.
    if (down == ((buttonsHeld_ & bit) != 0)) return;  // an edge we already sent
    buttonsHeld_ = static_cast<std::uint8_t>(down ? buttonsHeld_ | bit : buttonsHeld_ & ~bit);
    out.push_back(Event(down ? InputEventType::MouseDown : InputEventType::MouseUp, time, button, at));
    // Only the left button doubles as a finger; the right and middle ones stop at their mouse
    // event.
    if (button != 0) return;
    mouseDragging_ = down;
    out.push_back(Event(down ? InputEventType::TouchDown : InputEventType::TouchUp, time, kMouseFingerId, at));
}

void SdlInput::OnMouseMotion(const SDL_Event& e, double time, std::vector<InputEvent>& out) {
    const SDL_MouseMotionEvent& m = e.motion;
    if (m.which == SDL_TOUCH_MOUSEID) return;
    const Vector2 at = FromWindow(m.x, m.y);
    // Checked here as well as in MoveMouse, so that an unchanged position sends no TouchMove
    // either.
    if (at == mouse_) return;
    MoveMouse(at, time, out);
    if (mouseDragging_) out.push_back(Event(InputEventType::TouchMove, time, kMouseFingerId, at));
}

void SdlInput::OnKey(const SDL_Event& e, double time, std::vector<InputEvent>& out) const {
    // Auto-repeat is dropped, so holding a key gives a single KeyDown.
    if (e.key.repeat != 0) return;
    const Key key = KeyFor(e.key.keysym.scancode);
    if (key == Key::None) return;
    out.push_back(Event(e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, time, 0, {}, key));
}

void SdlInput::OnWindow(const SDL_Event& e, double time, std::vector<InputEvent>& out) {
    if (e.window.windowID != windowId_) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Moving to another display can change both the density and the pixel scale, so it is
        // measured like a resize.
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: Measure(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: CancelHeld(time, out); break;
        default: break;
    }
}

// Clears each record as it reports it, so a second call, such as losing focus and then going to
// the background, sends nothing more.
void SdlInput::CancelHeld(double time, std::vector<InputEvent>& out) {
    for (int i = 0; i < kMaxFingers; ++i) {
        Finger& f = fingers_[static_cast<std::size_t>(i)];
        if (!f.live) continue;
        f.live = false;
        out.push_back(Event(InputEventType::TouchCancel, time, i + 1, f.at));
    }
    if (mouseDragging_) {
        mouseDragging_ = false;
        out.push_back(Event(InputEventType::TouchCancel, time, kMouseFingerId, mouse_));
    }
    for (int button = 0; button < 3; ++button) {
        // Buttons end with a plain MouseUp at the last known position: held bits of 5 release
        // buttons 0 and 2.
        if (buttonsHeld_ & (1u << button)) out.push_back(Event(InputEventType::MouseUp, time, button, mouse_));
    }
    buttonsHeld_ = 0;
}

}  // namespace engine
