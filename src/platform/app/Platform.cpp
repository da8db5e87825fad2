/*
 * Builds a running engine from the back ends compiled in for the browser or the desktop, and
 * drives its frames when there is a window. The constructor wires everything in one pass: types
 * and project settings, then the save store, then the window, and last the engine systems, which
 * take their input and audio back ends as they are added. A window that fails to open leaves
 * window_ null; input and renderer follow that pointer, while sound and links follow
 * config_.headless. A window frame is StepWindow, then SaveScreenshot if wanted, then Present.
 */
#include "platform/app/Platform.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioBackendFactory.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/input/AppLifecycle.h"
#include "platform/input/HeadlessInput.h"
#include "platform/input/MergedInput.h"
#include "platform/input/InputModule.h"
#include "platform/input/InputSystem.h"
#include "platform/openal/OpenALModule.h"
#include "platform/particles/ParticleManager.h"
#include "platform/particles/Particles.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Render.h"
#include "platform/render/RenderWorld.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneTypes.h"
#ifdef LANES_WEB
#include "platform/web/WebCanvas.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebUrlOpener.h"
#else
#include "platform/gles/PngWriter.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlUrlOpener.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sqlite/SqliteStore.h"
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include "platform/tween/TweenManager.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISystem.h"
#include "platform/store/Prefs.h"

namespace engine {

namespace {

// The back ends of this build, each in one place.
#ifdef LANES_WEB
std::unique_ptr<KeyValueStore> OpenStore(const std::filesystem::path&) { return WebStorage::OpenStore(); }
std::unique_ptr<InputBackend> DeviceInput(const WebCanvas& canvas) { return std::make_unique<WebInput>(canvas); }
std::unique_ptr<WebCanvas> OpenPlatformWindow(const PlatformConfig&) { return WebCanvas::Open(); }
void InstallUrlOpener() { WebUrlOpener::Install(); }
// No FreeType in the browser: the atlas baked from the desktop's display font ships with the assets.
std::filesystem::path RendererFont() { return Resources::Root() / "fonts" / "Comfortaa-Bold.json"; }
#else
std::unique_ptr<KeyValueStore> OpenStore(const std::filesystem::path& folder) {
    return SqliteStore::Open(folder / SqliteStore::kFileName);
}
std::unique_ptr<InputBackend> DeviceInput(const SdlWindow& window) { return std::make_unique<SdlInput>(window.handle()); }
// A software GL (Mesa's llvmpipe) takes and frees blocks of megabytes every frame for its bins and
// vertices. By default glibc maps each anew and gives the top of the heap back, so every frame
// zero-faults the same pages again; kept in the heap, they are reused as they are.
void KeepGlBlocksInHeap() {
#ifdef __GLIBC__
    constexpr int kLargestHeapBlock = 32 * 1024 * 1024;  // glibc's ceiling for the mapping threshold
    constexpr int kKeptFreeTop = 64 * 1024 * 1024;
    // Requests below this size come from the heap, so an 8 MiB block is no longer mapped on its
    // own. Setting a threshold by hand also stops glibc from adjusting it as the program runs.
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    // Free space at the top of the heap goes back to the system only when it exceeds this, so 40
    // MiB freed at the end of a frame stays for the next one.
    mallopt(M_TRIM_THRESHOLD, kKeptFreeTop);
#endif
}
std::unique_ptr<SdlWindow> OpenPlatformWindow(const PlatformConfig& config) {
    // Comes before the window opens, so the thresholds already hold for whatever the GL driver
    // allocates while it starts.
    KeepGlBlocksInHeap();
    WindowConfig window;
    window.width = config.width;
    window.height = config.height;
    window.vsync = config.vsync;
    return SdlWindow::Open(window);
}
void InstallUrlOpener() { SdlUrlOpener::Install(); }
std::filesystem::path RendererFont() { return GlesRenderer::DefaultFont(); }
#endif

}  // namespace

void RegisterPlatformTypes() {
    RegisterSceneTypes();
    RegisterPhysicsTypes();
    RegisterParticleTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterInputTypes();
    RegisterRenderTypes();
    RegisterUITypes();
}

Platform::Platform(const PlatformConfig& config) : config_(config) {
    if (config_.assetDir) Resources::SetRoot(*config_.assetDir);
    Random::InitState(config_.seed);
    RegisterPlatformTypes();
    LoadProjectSettings();

    if (config_.dataDir) {
        Prefs::SetStore(OpenStore(*config_.dataDir));
    } else {
        // Prefs is reached through static calls, so a run without a data folder resets it instead
        // of leaving a store set earlier in the same process.
        Prefs::Reset();
    }

    // The window comes before the systems because both the device input and the choice of a
    // renderer depend on it.
    if (!config_.headless) OpenWindow();
    std::unique_ptr<InputBackend> input;
    if (window_ && config_.injectableInput) {
        auto merged = std::make_unique<MergedInput>(DeviceInput(*window_));
        // Taken before the move below. Moving the unique_ptr hands over ownership but leaves the
        // object where it is, so this borrowed pointer stays good.
        headlessInput_ = &merged->injected();
        input = std::move(merged);
    } else if (window_) {
        input = DeviceInput(*window_);
    } else {
        // Also reached when a window was wanted but did not open. headlessInput_ is then set even
        // without injectableInput, and the configured size and dpi serve as the screen metrics.
        auto headless = std::make_unique<HeadlessInput>(ScreenMetrics{config_.width, config_.height, config_.dpi});
        headlessInput_ = headless.get();
        input = std::move(headless);
    }
    engine_.AddSystem<InputSystem>(SystemOrder::Input, std::move(input));
    engine_.AddSystem<PhysicsWorld>(SystemOrder::Physics);
    engine_.AddSystem<ParticleManager>(SystemOrder::Particles);
    engine_.AddSystem<TweenManager>(SystemOrder::Tweens);
    engine_.AddSystem<AnimationSystem>(SystemOrder::Animation);
    // Headless runs hear nothing and open no links; a window run tries the device and falls back
    // with one warning.
    if (!config_.headless) {
        // Must precede the Create("openal") call below, which looks the name up among the
        // registered makers and would otherwise settle for the null back end.
        RegisterOpenALBackend();
        InstallUrlOpener();
    }
    std::unique_ptr<AudioBackend> audio =
        config_.headless ? nullptr : AudioBackendFactory::OpenOrNull(AudioBackendFactory::Create("openal"));
    engine_.AddSystem<AudioSystem>(SystemOrder::Audio, std::move(audio));
    engine_.AddSystem<UISystem>(SystemOrder::UI);
    engine_.AddSystem<RenderWorld>(SystemOrder::Render);
    if (window_) {
        // The engine owns the renderer; renderer_ only borrows it, and stays null in a run without
        // a window.
        renderer_ = &engine_.AddSystem<GlesRenderer>(SystemOrder::Render, RendererFont());
        // The callback captures this, which stays valid because a Platform can be neither copied
        // nor moved. contextReplaced_ is the last member, so it is destroyed before the engine and
        // the window that the callback involves.
        contextReplaced_ = window_->contextReplaced().Connect([this] {
            renderer_->OnContextLost();
            renderer_->OnContextRestored();
        });
    }
}

void Platform::OpenWindow() {
    window_ = OpenPlatformWindow(config_);
    if (!window_) {
        Log::Warning("no window could be opened; running headless");
        return;
    }
    Log::Info("window: {}x{} pixels on the {} video driver", window_->drawableWidth(), window_->drawableHeight(),
              window_->driver());
}

// Needs an open window, so callers check hasWindow() first. The size is passed on before each
// step, so a resized window is drawn at its new size in this very frame.
void Platform::StepWindow(float realDeltaSeconds) {
#ifdef LANES_WEB
    window_->Measure();
#endif
    if (renderer_) renderer_->SetSurfaceSize(window_->drawableWidth(), window_->drawableHeight());
    engine_.Step(realDeltaSeconds);
}

void Platform::Present() {
    if (window_) window_->Swap();
}

bool Platform::SaveScreenshot(const std::filesystem::path& file) const {
    if (!renderer_ || !renderer_->ready()) {
        Log::Error("screenshot {}: nothing is drawn without a window and a GL ES 3 renderer", file.string());
        return false;
    }
#ifdef LANES_WEB
    Log::Error("screenshot {}: the browser build writes no files; take the page's screenshot instead", file.string());
    return false;
#else
    std::vector<std::uint8_t> pixels;
    renderer_->ReadPixels(pixels);
    return PngWriter::Write(file, renderer_->width(), renderer_->height(), pixels);
#endif
}

// Defined here because the header only forward-declares the window type, and destroying window_
// needs the complete one. Members go in reverse order of declaration: the connection, the engine,
// then the window.
Platform::~Platform() {
    // The store outlives the engine: objects may still write to it while they are torn down.
}

bool Platform::quitRequested() const { return AppLifecycle::quitRequested(); }

}  // namespace engine
