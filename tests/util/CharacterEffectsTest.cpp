// The characters' effect templates: each plays its burst once and then removes itself, so a run of
// crashes, slams and landings leaves nothing behind.

#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/particles/ParticleManager.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/Particles.h"
#include "platform/scene/SceneTypes.h"
#include "util/Util.h"

namespace {

TEST(CharacterEffectsTest, EachEffectBurstsOnceThenRemovesItself) {
    engine::Engine engine;
    engine.AddSystem<engine::ParticleManager>(engine::SystemOrder::Particles);
    engine.AddSystem<engine::AnimationSystem>(engine::SystemOrder::Animation);
    engine::RegisterSceneTypes();
    engine::RegisterParticleTypes();
    engine::RegisterAnimationTypes();
    RegisterUtilTypes();
    for (const char* name : {"CrashEffect", "SideswipeEffect", "LandEffect", "DodgeEffect", "SlamEffect"}) {
        SCOPED_TRACE(name);
        const auto prefab = engine::Prefab::Load(name);
        ASSERT_NE(prefab, nullptr) << "assets/prefabs/" << name << ".json";
        engine::GameObject* effect = engine::Instantiate(*prefab);
        ASSERT_NE(effect, nullptr);
        const engine::Ref<engine::GameObject> alive(effect);
        engine.StepFrames(6, 1.0f / 60);
        const auto* particles = effect->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_GT(particles->particleCount(), 0) << "the burst plays at once";
        engine.StepFrames(120, 1.0f / 60);
        EXPECT_EQ(alive.Get(), nullptr) << "still there after two seconds";
    }
}

}  // namespace
