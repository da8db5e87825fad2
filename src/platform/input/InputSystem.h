#pragma once
// InputSystem: turns the platform's raw events into the frame's touches (with phases, movement
// and time deltas), key and mouse-button edges, and application pause/quit, at the start of
// every frame. Game code reads the result through Input and Screen.

#include "platform/input/InputBackend.h"
#include "platform/input/Touch.h"
#include "platform/object/EngineSystem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class HeadlessInput;

class InputSystem : public EngineSystem {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMouseButtons = 3;
    // Two taps count as one multi-tap when this close in time (seconds) and space (inches).
    static constexpr double kMultiTapSeconds = 0.5;
    static constexpr float kMultiTapInches = 0.25f;
    static constexpr float kMultiTapPixelsWithoutDpi = 40.0f;

    // No back end: a HeadlessInput.
    explicit InputSystem(std::unique_ptr<InputBackend> backend = nullptr);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Instance();

    InputBackend& backend() const { return *backend_; }
    // The back end when it is the headless one (tests, the autopilot); none otherwise.
    HeadlessInput* headless() const;

    std::span<const Touch> touches() const { return {touches_.data(), static_cast<std::size_t>(touchCount_)}; }
    bool GetKey(Key key) const { return Has(keys_, key, kHeld); }
    bool GetKeyDown(Key key) const { return Has(keys_, key, kDown); }
    bool GetKeyUp(Key key) const { return Has(keys_, key, kUp); }
    bool GetMouseButton(int button) const { return HasButton(button, kHeld); }
    bool GetMouseButtonDown(int button) const { return HasButton(button, kDown); }
    bool GetMouseButtonUp(int button) const { return HasButton(button, kUp); }
    Vector2 mousePosition() const { return mouse_; }

    void OnFrameBegin() override;
    void OnApplicationPause(bool paused) override;

private:
    enum : std::uint8_t { kHeld = 1, kDown = 2, kUp = 4, kUpNextFrame = 8 };
    enum class End : std::uint8_t { None, Ended, Canceled };

    struct Finger {
        int id = 0;
        Vector2 position{0.0f, 0.0f};
        Vector2 startPosition{0.0f, 0.0f};  // where it went down, for taps
        Vector2 frameStart{0.0f, 0.0f};     // position at the start of this frame
        double downTime = 0.0;
        double lastSample = 0.0;
        double sampleBeforeFrame = 0.0;
        bool began = false;
        bool sampled = false;
        End end = End::None;
        End endNextFrame = End::None;  // lifted in the frame it went down: ends a frame later
        int tapCount = 1;
    };

    template <std::size_t N>
    static bool Has(const std::array<std::uint8_t, N>& table, Key key, std::uint8_t bit) {
        const auto i = static_cast<std::size_t>(key);
        return i < N && (table[i] & bit) != 0;
    }
    bool HasButton(int button, std::uint8_t bit) const {
        return button >= 0 && button < kMouseButtons && (buttons_[static_cast<std::size_t>(button)] & bit) != 0;
    }

    void BeginFrame();
    void Apply(const InputEvent& e);
    void TouchDown(const InputEvent& e);
    void TouchMove(const InputEvent& e);
    void TouchLift(const InputEvent& e, End how);
    static void Press(std::uint8_t& state);
    static void Release(std::uint8_t& state);
    void Publish(double now);
    Finger* Find(int id);
    int TapCountFor(Vector2 position, double time) const;

    std::unique_ptr<InputBackend> backend_;
    std::vector<InputEvent> events_;
    std::array<Finger, kMaxTouches> fingers_{};
    int fingerCount_ = 0;
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
    std::array<std::uint8_t, kKeyCount> keys_{};
    std::array<std::uint8_t, kMouseButtons> buttons_{};
    Vector2 mouse_{0.0f, 0.0f};
    // The last finished tap, for counting multi-taps.
    Vector2 lastTapPosition_{0.0f, 0.0f};
    double lastTapTime_ = -1.0;
    int lastTapCount_ = 0;
    bool warnedTooManyFingers_ = false;
};

}  // namespace engine
