#pragma once
// GlesTestRig: what every GL test sets up — a hidden window with a GL ES 3 context (Mesa's offscreen
// driver when there is no display) and an engine whose renderer draws into an offscreen target of
// the window's size.

#include "platform/gles/GlesFramebuffer.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/object/Engine.h"
#include "platform/render/Render.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/UI.h"

#include <cstdlib>
#include <memory>

namespace engine::testing {

inline constexpr const char* kNoGlContext =
    "no GL ES 3 context can be made here (set SDL_VIDEODRIVER=offscreen with Mesa)";

// None when no context can be made (the tests then skip).
inline std::unique_ptr<SdlWindow> OpenTestWindow(int width, int height) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowConfig config;
    config.width = width;
    config.height = height;
    config.hidden = true;
    config.vsync = false;
    return SdlWindow::Open(config);
}

struct RenderRig {
    std::unique_ptr<Engine> engine;
    UISystem* ui = nullptr;
    GlesRenderer* renderer = nullptr;
    std::unique_ptr<GlesFramebuffer> target;

    // False when the renderer or its target could not be made.
    bool Build(int width, int height) {
        RegisterRenderTypes();
        RegisterUITypes();
        engine = std::make_unique<Engine>();
        ui = &engine->AddSystem<UISystem>(SystemOrder::UI);
        ui->SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
        engine->AddSystem<RenderWorld>(SystemOrder::Render);
        renderer = &engine->AddSystem<GlesRenderer>(SystemOrder::Render);
        if (!renderer->ready()) return false;
        target = std::make_unique<GlesFramebuffer>(width, height);
        if (!target->valid()) return false;
        renderer->SetTarget(target.get());
        return true;
    }
};

}  // namespace engine::testing
