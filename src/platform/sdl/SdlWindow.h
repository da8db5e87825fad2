#pragma once
// SdlWindow: the game's window with an OpenGL ES 3.0 context (or an invisible one when SDL runs
// the offscreen video driver); window focus pauses and resumes the engine.

#include "platform/core/Signal.h"

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowConfig {
    std::string title = "Lanes";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;  // tests draw into a framebuffer of their own
};

class SdlWindow {
public:
    // None (with the reason logged) when SDL has no video device or no GL ES 3 context can be made.
    static std::unique_ptr<SdlWindow> Open(const WindowConfig& config);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The drawable area in pixels (larger than the window's size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    // Shows the frame just drawn.
    void Swap();
    SDL_Window* handle() const { return window_; }
    // The video driver SDL picked ("x11", "wayland", "offscreen"…).
    std::string driver() const;

    // Raised on the main thread once a new GL context is current in place of one that was lost
    // (SDL on Android makes one when the old did not survive the background); every GL object
    // of the old context is gone.
    Signal<>& contextReplaced() { return contextReplaced_; }
    // Drops the GL context for a new one on this window and reports it as SDL does on Android;
    // for tests of a lost context. False (logged) when no new context can be made.
    bool ReplaceContext();

private:
    SdlWindow(SDL_Window* window, void* context);
    static int WatchEvent(void* self, SDL_Event* event);
    void OnDeviceReset();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    unsigned long mainThread_ = 0;  // SDL_threadID
    Signal<> contextReplaced_;
};

}  // namespace engine
