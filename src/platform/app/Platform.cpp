#include "platform/app/Platform.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioBackendFactory.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/AppLifecycle.h"
#include "platform/input/HeadlessInput.h"
#include "platform/input/InputModule.h"
#include "platform/input/InputSystem.h"
#include "platform/particles/ParticleManager.h"
#include "platform/particles/Particles.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Render.h"
#include "platform/render/RenderWorld.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneTypes.h"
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

    auto input = std::make_unique<HeadlessInput>(ScreenMetrics{config_.width, config_.height, config_.dpi});
    headlessInput_ = input.get();
    engine_.AddSystem<InputSystem>(SystemOrder::Input, std::move(input));
    engine_.AddSystem<PhysicsWorld>(SystemOrder::Physics);
    engine_.AddSystem<ParticleManager>(SystemOrder::Particles);
    engine_.AddSystem<TweenManager>(SystemOrder::Tweens);
    engine_.AddSystem<AnimationSystem>(SystemOrder::Animation);
    // Headless runs hear nothing; a window run tries the device and falls back with one warning.
    std::unique_ptr<AudioBackend> audio =
        config_.headless ? nullptr : AudioBackendFactory::OpenOrNull(AudioBackendFactory::Create("openal"));
    engine_.AddSystem<AudioSystem>(SystemOrder::Audio, std::move(audio));
    engine_.AddSystem<UISystem>(SystemOrder::UI);
    engine_.AddSystem<RenderWorld>(SystemOrder::Render);
}

Platform::~Platform() {
    // The store outlives the engine: objects may still write to it while they are torn down.
}

bool Platform::quitRequested() const { return AppLifecycle::quitRequested(); }

}  // namespace engine
