#include "platform/sdl/SdlWindow.h"

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/sdl/detail/DriverLeakSuppressions.h"

#include <SDL.h>

namespace engine {

namespace {

// The engine asks for 3.0 and uses nothing later; Mesa hands out 3.2, which runs 3.0 code.
void RequestGlesContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowConfig& config) {
    detail::UseDriverLeakSuppressions();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("window: SDL has no video device ({}); set SDL_VIDEODRIVER=offscreen to run without a display, "
                   "or run with --headless",
                   SDL_GetError());
        return nullptr;
    }
    RequestGlesContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          config.width, config.height, flags);
    if (!window) {
        Log::Error("window: cannot open a {}x{} GL ES window ({})", config.width, config.height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error("window: no OpenGL ES 3.0 context ({}); install the Mesa GLES drivers (libgles-dev, libegl-dev)",
                   SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (config.vsync && SDL_GL_SetSwapInterval(1) != 0) Log::Info("window: no vsync here ({})", SDL_GetError());
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
}

SdlWindow::SdlWindow(SDL_Window* window, void* context)
    : window_(window), context_(context), mainThread_(SDL_ThreadID()) {
    // NOTE: a watch sees every event as SDL queues it and leaves it in the queue, so the input
    // back end still polls all of them.
    SDL_AddEventWatch(&SdlWindow::WatchEvent, this);
}

SdlWindow::~SdlWindow() {
    SDL_DelEventWatch(&SdlWindow::WatchEvent, this);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::WatchEvent(void* self, SDL_Event* event) {
    auto* window = static_cast<SdlWindow*>(self);
    if (event->type == SDL_RENDER_DEVICE_RESET) {
        window->OnDeviceReset();
        return 0;
    }
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != SDL_GetWindowID(window->window_)) return 0;
    if (!Engine::Exists()) return 0;
    if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) Engine::Current().SetApplicationPaused(true);
    if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Engine::Current().SetApplicationPaused(false);
    return 0;
}

// SDL on Android, back from the background, makes the old context current again; when that
// fails it makes a new one, makes it current and then raises this event from the thread that
// pumps events. NOTE: SDL raises it for its own 2D renderer too, hence the check that the
// current context really is another one.
void SdlWindow::OnDeviceReset() {
    if (SDL_ThreadID() != mainThread_) return;
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (!current || current == context_) return;
    context_ = current;
    Log::Info("window: the GL context was lost and a new one is current");
    contextReplaced_();
}

bool SdlWindow::ReplaceContext() {
    // NOTE: the new context is made before the old one goes, so the two never share an address.
    SDL_GLContext fresh = SDL_GL_CreateContext(window_);
    if (!fresh) {
        Log::Error("window: no new OpenGL ES 3.0 context can be made ({}); the old one stays", SDL_GetError());
        SDL_GL_MakeCurrent(window_, context_);  // a failed attempt may have left none current
        return false;
    }
    SDL_GL_DeleteContext(context_);
    SDL_GL_MakeCurrent(window_, fresh);
    SDL_Event event{};
    event.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&event);
    return true;
}

int SdlWindow::drawableWidth() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

std::string SdlWindow::driver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

}  // namespace engine
