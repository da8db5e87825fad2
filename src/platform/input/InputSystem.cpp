/*
 * Once a frame, OnFrameBegin ages the previous frame's state, polls the back end, applies the
 * events in order and copies the fingers into the touches that Input hands out. Fingers sit packed
 * at the front of fingers_ in the order they went down, with fingerCount_ marking the end. Keys
 * and buttons are small bit sets that share Press, Release and the same ageing step. A release
 * that arrives in the same frame as its press is held over, so game code sees the beginning and
 * the end in separate frames.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/Log.h"
#include "platform/input/AppLifecycle.h"
#include "platform/input/HeadlessInput.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/object/Time.h"

namespace engine {

namespace {
// Not owned: the constructor sets it and the destructor clears it.
InputSystem* g_instance = nullptr;
constexpr std::size_t kEventReserve = 256;

bool operator!=(const ScreenMetrics& a, const ScreenMetrics& b) {
    return a.width != b.width || a.height != b.height || a.dpi != b.dpi;
}
}  // namespace

InputSystem::InputSystem(std::unique_ptr<InputBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessInput>()) {
    if (g_instance) Log::Error("a second InputSystem was created; Input reads the newest one only");
    g_instance = this;
    events_.reserve(kEventReserve);
    AppLifecycle::Reset();
    // Gives Screen real values before the first frame runs.
    Screen::Set(backend_->screen());
}

InputSystem::~InputSystem() {
    // An older system destroyed after a newer one took over must not clear the newer one's
    // pointer.
    if (g_instance == this) g_instance = nullptr;
    Screen::Reset();
    AppLifecycle::Reset();
}

InputSystem* InputSystem::Instance() { return g_instance; }

// Null for a MergedInput too, although it contains a HeadlessInput: the cast looks only at the
// back end itself.
HeadlessInput* InputSystem::headless() const { return dynamic_cast<HeadlessInput*>(backend_.get()); }

void InputSystem::OnFrameBegin() {
    const double now = Time::realtimeSinceStartup();
    // Must precede Apply: it clears the down and up edges, and run later it would wipe the ones
    // this frame's events set.
    BeginFrame();
    events_.clear();
    backend_->Poll(now, events_);
    for (const InputEvent& e : events_) Apply(e);
    Publish(now);
    const ScreenMetrics screen = backend_->screen();
    if (screen != Screen::metrics()) Screen::Set(screen);
}

void InputSystem::OnApplicationPause(bool paused) { AppLifecycle::NotifyPaused(paused); }

void InputSystem::BeginFrame() {
    // Touches that ended or were cancelled last frame are gone; the rest keep their order.
    int kept = 0;
    for (int i = 0; i < fingerCount_; ++i) {
        const Finger& f = fingers_[static_cast<std::size_t>(i)];
        // Packs in place. kept never passes i, so no unread finger is overwritten: with A, B, C
        // and B ended, C moves to slot 1 and the count becomes 2.
        if (f.end == End::None) fingers_[static_cast<std::size_t>(kept++)] = f;
    }
    fingerCount_ = kept;
    for (int i = 0; i < fingerCount_; ++i) {
        Finger& f = fingers_[static_cast<std::size_t>(i)];
        // NOTE: a began frame reports no movement, so what moved in it is reported by the next
        // frame; else a quick swipe whose first move shares a frame with its touch loses it.
        if (f.began) {
            // Down at x = 100 and moved to 130 in one frame: Began shows 130 with no delta, and
            // the next frame reports a delta of 30. sampled is left as it was, so that frame's
            // deltaTime runs from downTime.
            f.frameStart = f.startPosition;
            f.sampleBeforeFrame = f.downTime;
        } else {
            f.frameStart = f.position;
            f.sampleBeforeFrame = f.lastSample;
            f.sampled = false;
        }
        f.began = false;
        // A held-over end takes effect before this frame's events, so later moves or lifts for
        // this finger are ignored.
        f.end = f.endNextFrame;
        f.endNextFrame = End::None;
    }
    // A key tapped within one frame holds 1 + 2 + 8 = 11. Clearing the edges leaves 9, the
    // kUpNextFrame bit turns that into kUp (4), and the frame after gives 0. Assigning kUp, not
    // adding it, is what drops kHeld.
    auto settle = [](std::uint8_t& state) {
        state &= static_cast<std::uint8_t>(~(kDown | kUp));
        if (state & kUpNextFrame) state = kUp;
    };
    for (std::uint8_t& k : keys_) settle(k);
    for (std::uint8_t& b : buttons_) settle(b);
}

void InputSystem::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::TouchDown: TouchDown(e); break;
        case InputEventType::TouchMove: TouchMove(e); break;
        case InputEventType::TouchUp: TouchLift(e, End::Ended); break;
        case InputEventType::TouchCancel: TouchLift(e, End::Canceled); break;
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            const auto k = static_cast<std::size_t>(e.key);
            // Key::Count and anything above it has no slot in keys_, and None is never recorded as
            // pressed.
            if (e.key == Key::None || k >= keys_.size()) break;
            if (e.type == InputEventType::KeyDown) {
                Press(keys_[k]);
            } else {
                Release(keys_[k]);
            }
            break;
        }
        case InputEventType::MouseMove: mouse_ = e.position; break;
        case InputEventType::MouseDown:
        case InputEventType::MouseUp:
            if (e.id < 0 || e.id >= kMouseButtons) break;
            if (e.type == InputEventType::MouseDown) {
                Press(buttons_[static_cast<std::size_t>(e.id)]);
            } else {
                Release(buttons_[static_cast<std::size_t>(e.id)]);
            }
            break;
        case InputEventType::Pause:
        case InputEventType::Resume:
            // Only tells the engine; AppLifecycle hears of a pause through OnApplicationPause.
            if (Engine::Exists()) Engine::Current().SetApplicationPaused(e.type == InputEventType::Pause);
            break;
        case InputEventType::Quit: AppLifecycle::RequestQuit(); break;
    }
}

void InputSystem::Press(std::uint8_t& state) {
    if (state & kHeld) return;  // key repeat
    state = kHeld | kDown;
}

void InputSystem::Release(std::uint8_t& state) {
    // An up without a matching down makes no edge.
    if (!(state & kHeld)) return;
    // NOTE: pressed and released within one frame: down this frame, up the next, so neither edge is lost.
    if (state & kDown) {
        state |= kUpNextFrame;
    } else {
        state = kUp;
    }
}

// The pointer refers into fingers_ and is good only until BeginFrame packs the array again.
InputSystem::Finger* InputSystem::Find(int id) {
    for (int i = 0; i < fingerCount_; ++i) {
        if (fingers_[static_cast<std::size_t>(i)].id == id) return &fingers_[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

void InputSystem::TouchDown(const InputEvent& e) {
    if (Find(e.id)) {
        // A second down without an up in between (a lost event): the finger simply is there now.
        TouchMove(e);
        return;
    }
    if (fingerCount_ >= kMaxTouches) {
        if (!warnedTooManyFingers_) {
            warnedTooManyFingers_ = true;
            Log::Warning("more than {} fingers are down; finger {} is ignored", kMaxTouches, e.id);
        }
        return;
    }
    Finger& f = fingers_[static_cast<std::size_t>(fingerCount_++)];
    // The slot may still hold a departed finger's flags and times.
    f = Finger{};
    f.id = e.id;
    f.position = f.startPosition = f.frameStart = e.position;
    f.downTime = f.lastSample = f.sampleBeforeFrame = e.timestamp;
    f.began = true;
    f.tapCount = TapCountFor(e.position, e.timestamp);
}

void InputSystem::TouchMove(const InputEvent& e) {
    Finger* f = Find(e.id);
    // An event at an unchanged position is not a sample, so a resting finger stays Stationary and
    // its deltaTime keeps growing from the last real one.
    if (!f || f->end != End::None || f->endNextFrame != End::None || f->position == e.position) return;
    f->position = e.position;
    f->lastSample = e.timestamp;
    f->sampled = true;
}

void InputSystem::TouchLift(const InputEvent& e, End how) {
    Finger* f = Find(e.id);
    if (!f || f->end != End::None || f->endNextFrame != End::None) return;
    if (f->position != e.position) {
        f->position = e.position;
        f->lastSample = e.timestamp;
        f->sampled = true;
    }
    // Ending at once would let the next BeginFrame drop the finger after its Began frame, and no
    // Ended or Canceled would be seen.
    if (f->began) {
        f->endNextFrame = how;
    } else {
        f->end = how;
    }
    const float slop = Screen::dpi() > 0.0f ? kMultiTapInches * Screen::dpi() : kMultiTapPixelsWithoutDpi;
    // At 160 dpi the slop is 0.25 * 160 = 40 pixels. Down at 1.0 s and up at 1.3 s within 40
    // pixels of the start is a tap; up at 1.6 s is not.
    const bool tap = how == End::Ended && e.timestamp - f->downTime <= kMultiTapSeconds &&
                     glm::length(e.position - f->startPosition) <= slop;
    // Zero breaks the chain, so after a drag, a long hold or a cancel the next touch counts from 1
    // again.
    lastTapCount_ = tap ? f->tapCount : 0;
    lastTapTime_ = e.timestamp;
    lastTapPosition_ = e.position;
}

int InputSystem::TapCountFor(Vector2 position, double time) const {
    const float slop = Screen::dpi() > 0.0f ? kMultiTapInches * Screen::dpi() : kMultiTapPixelsWithoutDpi;
    const bool follows = lastTapCount_ > 0 && time - lastTapTime_ <= kMultiTapSeconds &&
                         glm::length(position - lastTapPosition_) <= slop;
    return follows ? lastTapCount_ + 1 : 1;
}

void InputSystem::Publish(double now) {
    touchCount_ = fingerCount_;
    for (int i = 0; i < fingerCount_; ++i) {
        const Finger& f = fingers_[static_cast<std::size_t>(i)];
        Touch& t = touches_[static_cast<std::size_t>(i)];
        t.fingerId = f.id;
        t.position = f.position;
        t.tapCount = f.tapCount;
        // A finger lifted in its first frame has only endNextFrame set, so Began hides no end.
        if (f.began) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = Vector2{0.0f, 0.0f};
            t.deltaTime = 0.0f;
            continue;
        }
        t.deltaPosition = f.position - f.frameStart;
        if (f.end == End::Ended) {
            t.phase = TouchPhase::Ended;
        } else if (f.end == End::Canceled) {
            t.phase = TouchPhase::Canceled;
        } else {
            // Compares net movement: a finger that left and returned within the frame is
            // Stationary.
            t.phase = t.deltaPosition != Vector2{0.0f, 0.0f} ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // With the previous sample at 1.00 s, a new one at 1.02 s gives 0.02. With no new sample
        // and now at 1.05 s, it gives 0.05.
        t.deltaTime = static_cast<float>(f.sampled ? f.lastSample - f.sampleBeforeFrame : now - f.lastSample);
    }
}

}  // namespace engine
