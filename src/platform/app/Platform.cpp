#include "platform/app/Platform.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioBackendFactory.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/gles/PngWriter.h"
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
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SdlUrlOpener.h"
#include "platform/sqlite/SqliteStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISystem.h"
#include "platform/store/Prefs.h"

namespace engine {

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
        Prefs::SetStore(SqliteStore::Open(*config_.dataDir / SqliteStore::kFileName));
    } else {
        Prefs::Reset();
    }

    if (!config_.headless) OpenWindow();
    std::unique_ptr<InputBackend> input;
    if (window_ && config_.injectableInput) {
        auto merged = std::make_unique<MergedInput>(std::make_unique<SdlInput>(window_->handle()));
        headlessInput_ = &merged->injected();
        input = std::move(merged);
    } else if (window_) {
        input = std::make_unique<SdlInput>(window_->handle());
    } else {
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
        RegisterOpenALBackend();
        SdlUrlOpener::Install();
    }
    std::unique_ptr<AudioBackend> audio =
        config_.headless ? nullptr : AudioBackendFactory::OpenOrNull(AudioBackendFactory::Create("openal"));
    engine_.AddSystem<AudioSystem>(SystemOrder::Audio, std::move(audio));
    engine_.AddSystem<UISystem>(SystemOrder::UI);
    engine_.AddSystem<RenderWorld>(SystemOrder::Render);
    if (window_) {
        renderer_ = &engine_.AddSystem<GlesRenderer>(SystemOrder::Render);
        contextReplaced_ = window_->contextReplaced().Connect([this] {
            renderer_->OnContextLost();
            renderer_->OnContextRestored();
        });
    }
}

void Platform::OpenWindow() {
    WindowConfig window;
    window.width = config_.width;
    window.height = config_.height;
    window.vsync = config_.vsync;
    window_ = SdlWindow::Open(window);
    if (!window_) {
        Log::Warning("no window could be opened; running headless");
        return;
    }
    Log::Info("window: {}x{} pixels on SDL's {} video driver", window_->drawableWidth(), window_->drawableHeight(),
              window_->driver());
}

void Platform::StepWindow(float realDeltaSeconds) {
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
    std::vector<std::uint8_t> pixels;
    renderer_->ReadPixels(pixels);
    return PngWriter::Write(file, renderer_->width(), renderer_->height(), pixels);
}

Platform::~Platform() {
    // The store outlives the engine: objects may still write to it while they are torn down.
}

bool Platform::quitRequested() const { return AppLifecycle::quitRequested(); }

}  // namespace engine
