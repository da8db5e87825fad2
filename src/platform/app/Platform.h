#pragma once
// Platform: starts the engine with every service the game calls — back ends chosen for a window or
// for a headless run — registers every engine type and opens the save store.

#include "platform/core/Signal.h"
#include "platform/object/Engine.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace engine {

class GlesRenderer;
class HeadlessInput;
// The window of this build: the page's canvas in the browser, an SDL window elsewhere.
#ifdef LANES_WEB
class WebCanvas;
using PlatformWindow = WebCanvas;
#else
class SdlWindow;
using PlatformWindow = SdlWindow;
#endif

struct PlatformConfig {
    bool headless = true;
    // Where the save lives; empty keeps the save in memory (tests and tools).
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetDir;
    std::uint32_t seed = 0;
    int width = 540;
    int height = 960;
    float dpi = 160.0f;
    // Wall time of one headless frame.
    float frameDelta = 1.0f / 60.0f;
    // Window runs: wait for the display's refresh between frames.
    bool vsync = true;
    // Window runs: accept injected touches next to the device's (a pilot playing in the window).
    bool injectableInput = false;
};

class Platform {
public:
    explicit Platform(const PlatformConfig& config = {});
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Engine& engine() { return engine_; }
    const PlatformConfig& config() const { return config_; }
    // The injection point of a headless run (tests, the pilot), or of a window run that asked for
    // injectable input; null otherwise.
    HeadlessInput* headlessInput() const { return headlessInput_; }

    // One frame of the configured headless delta.
    void Step() { engine_.Step(config_.frameDelta); }
    void StepFrames(int frames) { engine_.StepFrames(frames, config_.frameDelta); }
    bool quitRequested() const;

    // Window runs (not headless, and the window opened; else the run falls back to headless).
    bool hasWindow() const { return window_ != nullptr; }
    PlatformWindow* window() const { return window_.get(); }
    GlesRenderer* renderer() const { return renderer_; }
    // One drawn frame of `realDeltaSeconds` at the window's current drawable size; Present shows it.
    void StepWindow(float realDeltaSeconds);
    void Present();
    // The frame just drawn as a PNG (before Present); false with the reason logged (always in the
    // browser, which writes no files).
    bool SaveScreenshot(const std::filesystem::path& file) const;

private:
    void OpenWindow();

    PlatformConfig config_;
    // NOTE: declared before the engine so that the GL context outlives the renderer.
    std::unique_ptr<PlatformWindow> window_;
    Engine engine_;
    HeadlessInput* headlessInput_ = nullptr;
    GlesRenderer* renderer_ = nullptr;
    // The renderer sends everything again when the window's GL context is replaced.
    Connection contextReplaced_;
};

// Every engine module's types and asset loaders. Idempotent.
void RegisterPlatformTypes();

}  // namespace engine
