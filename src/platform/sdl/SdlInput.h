#pragma once
// SdlInput: the input back end of a window — SDL's touches, mouse and keys as the engine's events
// (pixels, origin bottom-left), the window's size and density, quitting and the app lifecycle.
// On desktop a left-button drag is finger 0; touch fingers count from 1.

#include "platform/core/Application.h"
#include "platform/input/InputBackend.h"

#include <array>
#include <cstdint>
#include <functional>

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlInput : public InputBackend {
public:
    static constexpr int kMouseFingerId = 0;
    static constexpr int kMaxFingers = 10;
    // Milliseconds on SDL's clock, the one event timestamps use.
    using TickSource = std::function<std::uint32_t()>;

    // NOTE: this is the one place that drains SDL's event queue (SDL_PollEvent); others watch it.
    // No tick source: SDL_GetTicks.
    explicit SdlInput(SDL_Window* window, TickSource ticks = {});
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    std::string_view name() const override { return "sdl"; }
    void Poll(double now, std::vector<InputEvent>& out) override;
    ScreenMetrics screen() const override { return screen_; }

    // The density to assume when the display reports none: 160 dpi per pixel of scale on phones,
    // 96 on desktops.
    static float FallbackDpi(RuntimePlatform platform, float pixelScale);

private:
    struct Finger {
        bool live = false;
        std::int64_t touch = 0;
        std::int64_t finger = 0;
        Vector2 at{0.0f, 0.0f};  // where a cancel leaves it
    };

    static int Watch(void* self, SDL_Event* event);
    void Translate(const SDL_Event& e, double time, std::vector<InputEvent>& out);
    void OnFinger(const SDL_Event& e, double time, std::vector<InputEvent>& out);
    void OnMouseButton(const SDL_Event& e, double time, std::vector<InputEvent>& out);
    void OnMouseMotion(const SDL_Event& e, double time, std::vector<InputEvent>& out);
    void OnKey(const SDL_Event& e, double time, std::vector<InputEvent>& out) const;
    void OnWindow(const SDL_Event& e, double time, std::vector<InputEvent>& out);
    void MoveMouse(Vector2 to, double time, std::vector<InputEvent>& out);
    // Lifts what is held (fingers, the mouse drag, buttons) as cancelled: the app lost them.
    void CancelHeld(double time, std::vector<InputEvent>& out);
    double TimeOf(std::uint32_t eventTicks, double now, std::uint32_t nowTicks) const;
    int FindFinger(std::int64_t touch, std::int64_t finger) const;
    int AddFinger(std::int64_t touch, std::int64_t finger);
    Vector2 FromNormalised(float x, float y) const;
    Vector2 FromWindow(int x, int y) const;
    void Measure();

    SDL_Window* window_ = nullptr;
    std::uint32_t windowId_ = 0;
    TickSource ticks_;
    ScreenMetrics screen_;
    float pixelScaleX_ = 1.0f;
    float pixelScaleY_ = 1.0f;
    std::array<Finger, kMaxFingers> fingers_{};
    bool mouseDragging_ = false;
    std::uint8_t buttonsHeld_ = 0;  // bit per engine button
    Vector2 mouse_{0.0f, 0.0f};
    double lastPoll_ = 0.0;
    unsigned long mainThread_ = 0;
    bool warnedFingers_ = false;
    bool reportedDpiFallback_ = false;
};

}  // namespace engine
