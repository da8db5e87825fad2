/*
 * Reads JSON through TypeRegistry::ReadFields into particle systems and checks what lands in them,
 * the value returned (0 for a good read, 1 for one bad field) and the message logged. Types have
 * to be registered before a read. One test covers the conversion of ranges, colours, enums, layer
 * names and gradients; the other covers how maxParticles sets the room and the cap for particles.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "ParticleTestSupport.h"

#include "platform/core/Log.h"
#include "platform/object/Layers.h"
#include "platform/object/TypeRegistry.h"

using namespace particles_test;

TEST(ParticleFieldsTest, AssetFieldsConfigureTheSystem) {
    RegisterParticleTypes();
    RegisterParticleTypes();  // idempotent
    // Named before the read, because collidesWithLayers lists layers by name: "Runner" has to
    // resolve to 11 for the mask to become 1u << 11.
    LayerMask::SetLayerName(11, "Runner");
    ParticleRig rig;
    ParticleSystem& ps = rig.Emitter();
    FieldContext ctx("MusicNotes");
    const char* json = R"({
        "duration": 2, "looping": false, "startLifetime": [1, 3], "startSpeed": 4, "startColor": "#ff0000",
        "simulationSpace": "World", "shapeType": "Sphere", "maxParticles": 20, "rateOverTime": 0,
        "bursts": [{"time": 0.5, "count": 6}],
        "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}],
        "collisionEnabled": true, "collidesWithLayers": ["Runner"], "killOnCollision": true
    })";
    EXPECT_EQ(TypeRegistry::ReadFields(ps, Json::parse(json), ctx, "Notes/ParticleSystem"), 0);
    EXPECT_EQ(ps.startLifetime.min, 1.0f);
    EXPECT_EQ(ps.startLifetime.max, 3.0f);
    EXPECT_TRUE(ps.startSpeed.constant());
    EXPECT_EQ(ps.startColor, Color(1, 0, 0, 1));
    EXPECT_EQ(ps.simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_EQ(ps.shapeType, ParticleSystemShapeType::Sphere);
    ASSERT_EQ(ps.bursts.size(), 1u);
    EXPECT_EQ(ps.bursts[0].count, 6);
    // Alpha falls from 1 at time 0 to 0 at time 1, so halfway it is 0.5.
    EXPECT_EQ(ps.colorOverLifetime.Evaluate(0.5f).a, 0.5f);
    EXPECT_EQ(ps.collidesWith, 1u << 11);
    EXPECT_TRUE(ps.killOnCollision);

    LogCapture log;
    EXPECT_EQ(TypeRegistry::ReadFields(ps, Json::parse(R"({"startSize": "big"})"), ctx, "Notes/ParticleSystem"), 1);
    EXPECT_TRUE(log.Contains("number or [min, max]"));
    EXPECT_EQ(ps.startSize.min, 1.0f);  // left as it was
}

// A system built from its asset holds room for all its particles before it first plays: its first
// burst in a run allocates nothing.
TEST(ParticleFieldsTest, AssetLimitSizesTheArrayAsItIsBuilt) {
    RegisterParticleTypes();
    ParticleRig rig;
    GameObject* go = GameObject::Create("Burst");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    FieldContext ctx("Burst");
    ASSERT_EQ(TypeRegistry::ReadFields(*ps, Json::parse(R"({"maxParticles": 20})"), ctx, "Burst/ParticleSystem"), 0);
    EXPECT_EQ(ps->maxParticles, 20);
    {
        // Counting starts after the JSON is parsed and read, so only Emit is measured. It asks for
        // 25 and the cap keeps 20.
        AllocationCounter allocations;
        ps->Emit(25);
        EXPECT_EQ(allocations.Count(), 0u);
    }
    EXPECT_EQ(ps->particleCount(), 20);

    LogCapture log;
    // A negative limit still reads without an error, but it is logged and leaves room for nothing.
    // Clear removes the 20 live particles first, so the final 0 speaks for Emit alone.
    ASSERT_EQ(TypeRegistry::ReadFields(*ps, Json::parse(R"({"maxParticles": -4})"), ctx, "Burst/ParticleSystem"), 0);
    ps->Clear();
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(log.Contains("maxParticles -4 is negative"));
}
