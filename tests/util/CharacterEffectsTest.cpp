// The characters' effect templates: each plays its burst once and then removes itself, so a run of
// crashes, slams and landings leaves nothing behind.

#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/core/Random.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/particles/ParticleManager.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/Particles.h"
#include "platform/scene/SceneTypes.h"
#include "platform/tween/Tweens.h"
#include "support/AllocationCounter.h"
#include "util/EffectPool.h"
#include "util/Util.h"

#include <vector>

namespace {

// An engine with what the effects use: particles, animation and the types their assets name.
struct EffectsEngine {
    EffectsEngine() {
        engine.AddSystem<engine::ParticleManager>(engine::SystemOrder::Particles);
        engine.AddSystem<engine::AnimationSystem>(engine::SystemOrder::Animation);
        engine.AddSystem<engine::TweenManager>(engine::SystemOrder::Tweens);
        engine::RegisterSceneTypes();
        engine::RegisterParticleTypes();
        engine::RegisterAnimationTypes();
        RegisterUtilTypes();
    }
    engine::Engine engine;
};

TEST(CharacterEffectsTest, EachEffectBurstsOnceThenRemovesItself) {
    EffectsEngine rig;
    engine::Engine& engine = rig.engine;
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

// Spawned through the pool, a played-out burst rests and the next request of the same template
// plays it again from its start; another template gets a copy of its own.
TEST(CharacterEffectsTest, PooledEffectsRestAndPlayAgain) {
    EffectsEngine rig;
    engine::Engine& engine = rig.engine;
    const auto dodge = engine::Prefab::Load("DodgeEffect");
    const auto land = engine::Prefab::Load("LandEffect");
    ASSERT_NE(dodge, nullptr);
    ASSERT_NE(land, nullptr);
    engine::GameObject* first = EffectPool::Spawn(dodge.get(), {1.0f, 0.0f, 0.0f});
    ASSERT_NE(first, nullptr);
    engine.StepFrames(120, 1.0f / 60);
    EXPECT_FALSE(first->activeSelf()) << "played out, it rests inactive";
    EXPECT_EQ(EffectPool::RestingCount(), 1);

    EXPECT_NE(EffectPool::Spawn(land.get(), {0.0f, 0.0f, 0.0f}), first) << "another template, another copy";
    engine::GameObject* again = EffectPool::Spawn(dodge.get(), {2.0f, 0.0f, 3.0f});
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform().position(), engine::Vector3(2.0f, 0.0f, 3.0f));
    engine.StepFrames(6, 1.0f / 60);
    EXPECT_GT(again->GetComponent<engine::ParticleSystem>()->particleCount(), 0) << "the burst plays again";
    engine.StepFrames(120, 1.0f / 60);
    EXPECT_EQ(EffectPool::RestingCount(), 2) << "both rest";
    EXPECT_EQ(EffectPool::Spawn(nullptr, {}), nullptr);
}

// Prewarmed copies rest asleep (no burst, no seed drawn) and, spawned, play and draw from the
// game's generator exactly as a fresh clone does, so seeded runs keep their course.
TEST(CharacterEffectsTest, PrewarmedCopiesRestAsleepAndPlayLikeFreshClones) {
    EffectsEngine rig;
    engine::Engine& engine = rig.engine;
    const auto dodge = engine::Prefab::Load("DodgeEffect");
    ASSERT_NE(dodge, nullptr);
    engine::Random::InitState(7);
    const engine::RandomStream::State before = engine::Random::GetState();
    EffectPool::Prewarm(dodge, 2);
    EffectPool::Prewarm(dodge, 2);
    EXPECT_EQ(EffectPool::RestingCount(), 2) << "the second call finds two resting already";
    engine.StepFrames(6, 1.0f / 60);
    std::vector<engine::ParticleSystem*> playing;
    engine::GameObject::FindObjectsOfType(playing);
    EXPECT_TRUE(playing.empty()) << "a prewarmed copy plays nothing until spawned";
    EXPECT_EQ(engine::Random::GetState(), before) << "nor does it draw a seed";

    engine::GameObject* warm = EffectPool::Spawn(dodge.get(), {2.0f, 0.0f, 3.0f});
    ASSERT_NE(warm, nullptr);
    const engine::RandomStream::State afterWarm = engine::Random::GetState();
    EXPECT_EQ(EffectPool::RestingCount(), 1);
    EXPECT_EQ(warm->transform().position(), engine::Vector3(2.0f, 0.0f, 3.0f));
    engine.StepFrames(6, 1.0f / 60);
    EXPECT_GT(warm->GetComponent<engine::ParticleSystem>()->particleCount(), 0) << "the burst plays";

    engine::Random::SetState(before);
    EffectPool::Spawn(dodge.get(), {0.0f, 0.0f, 0.0f});  // the other warm copy
    EffectPool::Spawn(dodge.get(), {0.0f, 0.0f, 0.0f});  // none left: the oldest starts over
    engine::Random::SetState(before);
    engine::GameObject* fresh = engine::Instantiate(*dodge);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(engine::Random::GetState(), afterWarm) << "a fresh clone draws what a warm copy draws";
    engine.StepFrames(120, 1.0f / 60);
    EXPECT_EQ(EffectPool::RestingCount(), 2) << "the two kept copies rest";
}

// With every kept copy playing, a request starts the oldest over where asked, without a heap call:
// its old drift stops and it lives a whole burst again. Restarting one that still showed its burst
// is a shortfall; the next prewarm keeps as many copies as showed at once, up to twice its count.
TEST(CharacterEffectsTest, AFullPoolStartsItsOldestCopyOverAndGrowsWhereItRanShort) {
    EffectsEngine rig;
    engine::Engine& engine = rig.engine;
    const auto dodge = engine::Prefab::Load("DodgeEffect");
    ASSERT_NE(dodge, nullptr);
    EffectPool::Prewarm(dodge, 2);
    const int shortfalls = EffectPool::ShortfallCount();
    engine::GameObject* oldest = EffectPool::Spawn(dodge.get(), {0.0f, 0.0f, 0.0f});
    ASSERT_NE(oldest, nullptr);
    engine::Tweens::MoveBy(oldest->transform(), {0.0f, 0.0f, -3.0f}, 1.0f);
    engine.StepFrames(54, 1.0f / 60);  // 0.9 s: its particles are gone, the copy still plays
    ASSERT_TRUE(oldest->activeSelf());
    ASSERT_EQ(oldest->GetComponent<engine::ParticleSystem>()->particleCount(), 0);
    engine::GameObject* newer = EffectPool::Spawn(dodge.get(), {1.0f, 0.0f, 0.0f});
    ASSERT_NE(newer, oldest);
    engine.StepFrames(2, 1.0f / 60);

    engine::GameObject* again = nullptr;
    {
        const AllocationCounter allocations;
        again = EffectPool::Spawn(dodge.get(), {4.0f, 0.0f, 2.0f});
        EXPECT_EQ(allocations.Count(), 0u);
    }
    EXPECT_EQ(again, oldest) << "the oldest starts over";
    EXPECT_EQ(EffectPool::ShortfallCount(), shortfalls) << "its burst was over: nothing seen is lost";
    engine.StepFrames(6, 1.0f / 60);
    EXPECT_EQ(again->transform().position(), engine::Vector3(4.0f, 0.0f, 2.0f)) << "the old drift is gone";
    EXPECT_GT(again->GetComponent<engine::ParticleSystem>()->particleCount(), 0) << "the burst plays again";

    EXPECT_EQ(EffectPool::Spawn(dodge.get(), {}), newer) << "now the oldest";
    EXPECT_EQ(EffectPool::ShortfallCount(), shortfalls + 1) << "its burst still showed";
    engine.StepFrames(78, 1.0f / 60);  // 1.4 s after it started over
    EXPECT_TRUE(again->activeSelf()) << "a whole lifetime from its restart";
    engine.StepFrames(12, 1.0f / 60);
    EXPECT_FALSE(again->activeSelf());

    engine.StepFrames(120, 1.0f / 60);
    EffectPool::Prewarm(dodge, 2);
    EXPECT_EQ(EffectPool::RestingCount(), 3) << "as many as showed at once";
    const auto flurry = [&] {  // every copy showing, again and again
        for (int i = 0; i < 8; ++i) {
            EffectPool::Spawn(dodge.get(), {});
            engine.StepFrames(1, 1.0f / 60);
        }
        engine.StepFrames(120, 1.0f / 60);
        EffectPool::Prewarm(dodge, 2);
    };
    flurry();
    EXPECT_EQ(EffectPool::RestingCount(), 4);
    flurry();
    EXPECT_EQ(EffectPool::RestingCount(), 4) << "never more than twice what was asked";
}

}  // namespace
