/*
 * Drives particle systems through whole frames of fixed length and checks what they hold
 * afterwards: how many particles, where, how old and in which colour. Each test makes its emitters
 * through ParticleRig, which applies the settings before the emitter first becomes active, then
 * advances time with Step or adds particles directly with Emit. The rig's default lifetime of 100
 * s outlasts the runs here, so counts only grow unless a test shortens it. Results are read back
 * as copies, leaving the system itself unchanged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ParticleTestSupport.h"

#include "platform/core/Random.h"

#include <cmath>

using namespace particles_test;

namespace {

// Compares each component on its own, so a failure names the axis that is off. The tolerance is
// absolute; larger values, such as speeds after gravity, need a wider one.
void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Sized from particleCount, so the copy holds every live particle. It is a snapshot: later steps
// do not show in it, and a test has to read again.
std::vector<Particle> Read(const ParticleSystem& ps) {
    std::vector<Particle> out(static_cast<size_t>(ps.particleCount()));
    ps.GetParticles(out.data(), static_cast<int>(out.size()));
    return out;
}

}  // namespace

TEST(ParticleSystemTest, EmissionOverTimeFollowsTheRate) {
    struct Case {
        const char* name;
        float rate, dt, duration;
        bool looping;
        int frames, expected;
    };
    // Expected is rate * dt * frames with the fraction dropped: 8 / 64 * 63 = 7.875 gives 7, and
    // 0.5 * 0.25 * 7 = 0.875 gives 0 until the eighth frame makes it 1. At rate 30 a frame of 0.25
    // s is worth 7.5, so the halves have to carry over to reach 30 in four. Steps of 1/64 and 1/4
    // are exact in binary, which keeps rounding out of these counts. Without looping, emission
    // ends with the 1 s cycle, after 4 of the 12 frames.
    const Case cases[] = {
        {"one per frame", 10, 0.1f, 5, true, 10, 10},
        {"one every eighth frame", 8, 1.0f / 64, 5, true, 64, 8},
        {"fractions carry over, never rounded up", 8, 1.0f / 64, 5, true, 63, 7},
        {"slower than the frames", 0.5f, 0.25f, 5, true, 7, 0},
        {"slower than the frames, a full second more", 0.5f, 0.25f, 5, true, 8, 1},
        {"uneven frames sum exactly", 30, 0.25f, 5, true, 4, 30},
        {"a looping cycle goes on", 4, 0.25f, 1, true, 12, 12},
        {"a single cycle stops emitting", 4, 0.25f, 1, false, 12, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleRig rig;
        ParticleSystem& ps = rig.Emitter([&](ParticleSystem& s) {
            s.rateOverTime = c.rate;
            s.duration = c.duration;
            s.looping = c.looping;
        });
        rig.Step(c.frames, c.dt);
        EXPECT_EQ(ps.particleCount(), c.expected);
    }
}

TEST(ParticleSystemTest, BurstsFireOncePerCycle) {
    struct Case {
        const char* name;
        std::vector<ParticleBurst> bursts;
        bool looping;
        std::vector<int> countAfterFrame;  // frames of 0.25 s, cycle of 1 s
    };
    // A frame covers its start time but not its end: the burst at 0.5 s shows in the third frame
    // (0.5 to 0.75), not the second. That is also why one at 1.0 s, the very end of the cycle,
    // stays silent. A looping cycle restarts with frame 5, so a burst at 0 fires again there and
    // in frame 9.
    const Case cases[] = {
        {"at the start, looping", {{0, 5}}, true, {5, 5, 5, 5, 10, 10, 10, 10, 15}},
        {"two in a single cycle", {{0.5f, 3}, {0, 2}}, false, {2, 2, 5, 5, 5, 5, 5, 5}},
        {"a burst at the cycle's end never fires", {{1.0f, 4}}, true, {0, 0, 0, 0, 0, 0}},
        {"several in one frame", {{0.1f, 1}, {0.2f, 1}}, true, {2, 2, 2, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleRig rig;
        ParticleSystem& ps = rig.Emitter([&](ParticleSystem& s) {
            s.bursts = c.bursts;
            s.duration = 1.0f;
            s.looping = c.looping;
        });
        for (size_t f = 0; f < c.countAfterFrame.size(); ++f) {
            // One frame at a time, because a burst in the wrong frame could still give the right
            // total at the end.
            rig.Step(1, 0.25f);
            EXPECT_EQ(ps.particleCount(), c.countAfterFrame[f]) << "frame " << f + 1;
        }
    }
}

TEST(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleRig rig;
    ParticleSystem& ps = rig.Emitter([](ParticleSystem& s) {
        s.startLifetime = 0.35f;
        s.duration = 0.5f;
        s.looping = false;
    });
    ps.Emit(2);
    // Three steps leave 0.35 - 0.3 = 0.05 s of life and the fourth uses it up. At 0.4 s the 0.5 s
    // cycle is still running, so only the step after that can finish the system.
    rig.Step(3, 0.1f);
    ASSERT_EQ(ps.particleCount(), 2);
    EXPECT_NEAR(Read(ps)[0].remainingLifetime, 0.05f, 1e-5f);
    EXPECT_TRUE(ps.isPlaying());
    rig.Step(1, 0.1f);
    EXPECT_EQ(ps.particleCount(), 0);
    // The cycle (0.5 s) is over and nothing is left: the system has finished.
    rig.Step(1, 0.1f);
    EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystemTest, RandomStartValuesStayInTheirRange) {
    ParticleRig rig;
    ParticleSystem& ps = rig.Emitter([](ParticleSystem& s) {
        s.startLifetime = ParticleRange(1, 2);
        s.startSpeed = ParticleRange(3, 4);
        s.startSize = ParticleRange(0.5f, 0.75f);
        s.shapeType = ParticleSystemShapeType::Cone;
        s.shapeAngle = 30;
        s.shapeRadius = 2;
    });
    ps.Emit(200);
    // Both start outside the range of 1 to 2, so the first particle replaces them.
    float lowest = 10;
    float highest = 0;
    for (const Particle& p : Read(ps)) {
        EXPECT_GE(p.startLifetime, 1.0f);
        EXPECT_LE(p.startLifetime, 2.0f);
        // Speed is worked out again from the velocity and picks up rounding, hence the slack;
        // lifetime and size are compared as stored. No step has run, so positions are still those
        // of birth.
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 3.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 0.75f);
        // Within the cone: no more than 30 degrees off +z, from the disc of radius 2.
        EXPECT_GE(p.velocity.z / speed, std::cos(30 * kDeg2Rad) - 1e-4f);
        EXPECT_LE(glm::length(Vector2(p.position)), 2.0f + 1e-4f);
        lowest = std::min(lowest, p.startLifetime);
        highest = std::max(highest, p.startLifetime);
    }
    // With 200 even draws, the chance that none falls in the lowest tenth is 0.9^200, below one in
    // a billion.
    EXPECT_LT(lowest, 1.1f);  // it really draws across the range
    EXPECT_GT(highest, 1.9f);
}

TEST(ParticleSystemTest, ParticlesWrittenBackAreKeptAsWrittenAndSimulated) {
    ParticleRig rig;
    ParticleSystem& ps = rig.Emitter([](ParticleSystem& s) { s.maxParticles = 3; });
    Particle a;
    a.position = {1, 2, 3};
    a.velocity = {0, 0, -4};
    a.remainingLifetime = 0.75f;
    a.startLifetime = 2;
    a.size = 0.3f;
    a.color = {0.1f, 0.2f, 0.3f, 0.4f};
    a.id = 77;
    Particle b = a;
    b.position = {-1, 0, 0};
    b.id = 0;  // asks for a new id
    // Four entries against a limit of 3: the last is dropped and the first three keep their order.
    const Particle written[] = {a, b, a, b};
    ps.SetParticles(written, 4);
    ASSERT_EQ(ps.particleCount(), 3);  // capped at maxParticles

    Particle back[8];
    ASSERT_EQ(ps.GetParticles(back, 8), 3);
    for (int i = 0; i < 3; ++i) {
        const Particle& want = written[i];
        EXPECT_EQ(back[i].position, want.position);
        EXPECT_EQ(back[i].velocity, want.velocity);
        EXPECT_EQ(back[i].remainingLifetime, want.remainingLifetime);
        EXPECT_EQ(back[i].startLifetime, want.startLifetime);
        EXPECT_EQ(back[i].size, want.size);
        EXPECT_EQ(back[i].color, want.color);
    }
    EXPECT_EQ(back[0].id, 77u);
    EXPECT_NE(back[1].id, 0u);
    EXPECT_EQ(ps.GetParticles(back, 2), 2);  // a smaller buffer takes the first ones

    // At velocity -4 along z, 0.25 s takes z from 3 to 2, and the remaining life from 0.75 to 0.5.
    rig.Step(1, 0.25f);
    const auto after = Read(ps);
    ASSERT_EQ(after.size(), 3u);
    ExpectNear(after[0].position, {1, 2, 2});
    EXPECT_NEAR(after[0].remainingLifetime, 0.5f, 1e-6f);
}

TEST(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    ParticleRig rig;
    auto make = [&](ParticleSystemSimulationSpace space) -> ParticleSystem& {
        return rig.Emitter(
            [&](ParticleSystem& s) {
                s.simulationSpace = space;
                s.startSpeed = 2.0f;
            },
            {5, 0, 0});
    };
    ParticleSystem& local = make(ParticleSystemSimulationSpace::Local);
    ParticleSystem& world = make(ParticleSystemSimulationSpace::World);
    for (ParticleSystem* ps : {&local, &world}) {
        // Turned before the emission and moved after it: the turn shows in which space the
        // velocity is stored, the move shows whether the particle goes along. No step runs, so any
        // difference comes from the emitter and not from the particle's own motion.
        ps->transform().SetEulerAngles({0, 90, 0});  // local +z is world +x
        ps->Emit(1);
        ps->transform().SetPosition({5, 0, 10});
    }
    const Particle l = Read(local)[0];
    const Particle w = Read(world)[0];
    ExpectNear(l.velocity, {0, 0, 2});
    ExpectNear(Vector3(local.SimulationToWorld() * Vector4(l.position, 1)), {5, 0, 10});  // went along
    ExpectNear(w.velocity, {2, 0, 0});
    ExpectNear(w.position, {5, 0, 0});  // stayed where it was born
}

TEST(ParticleSystemTest, GravityPullsDownInTheWorldWhicheverWayTheEmitterTurns) {
    ParticleRig rig;
    ParticleSystem& upright = rig.Emitter([](ParticleSystem& s) { s.gravityModifier = 2; });
    ParticleSystem& upsideDown = rig.Emitter([](ParticleSystem& s) { s.gravityModifier = 2; });
    upsideDown.transform().SetEulerAngles({0, 0, 180});
    upright.Emit(1);
    upsideDown.Emit(1);
    // Four steps make one second, so the speed gained is 2 * 9.81 = 19.62. Velocities are read in
    // the emitter's own space, where the half turn about z flips the sign of y.
    rig.Step(4, 0.25f);
    ExpectNear(Read(upright)[0].velocity, {0, -19.62f, 0}, 1e-3f);
    ExpectNear(Read(upsideDown)[0].velocity, {0, 19.62f, 0}, 1e-3f);  // its local y points down
}

TEST(ParticleSystemTest, ColourOverLifetimeTintsTheParticlesOwnColour) {
    ColorGradient g;
    g.keys = {{1.0f, {0, 0, 0, 0}}, {0.0f, {1, 1, 1, 1}}, {0.5f, {1, 0, 0, 1}}};  // unsorted on purpose
    const struct {
        float t;
        // Times outside the keys take the nearest end: -1 gives the white of key 0 and 2 the clear
        // black of key 1. In between the mix is linear: 0.25 lies halfway from white to red, 0.75
        // halfway from red to clear black.
        Color want;
    } cases[] = {{-1, {1, 1, 1, 1}}, {0.25f, {1, 0.5f, 0.5f, 1}}, {0.75f, {0.5f, 0, 0, 0.5f}}, {2, {0, 0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.want.r, 1e-6f);
        EXPECT_NEAR(got.g, c.want.g, 1e-6f);
        EXPECT_NEAR(got.b, c.want.b, 1e-6f);
        EXPECT_NEAR(got.a, c.want.a, 1e-6f);
    }
    ParticleRig rig;
    ParticleSystem& ps = rig.Emitter([&](ParticleSystem& s) {
        s.colorOverLifetime = g;
        s.startLifetime = 1.0f;
        s.startColor = {0.5f, 1, 1, 1};
    });
    ps.Emit(1);
    rig.Step(1, 0.25f);
    // A quarter of the 1 s life has passed, so the gradient gives (1, 0.5, 0.5, 1). Multiplied by
    // the start colour (0.5, 1, 1, 1), red and green both come to 0.5.
    const Color now = ps.CurrentColor(Read(ps)[0]);
    EXPECT_NEAR(now.r, 0.5f, 1e-5f);
    EXPECT_NEAR(now.g, 0.5f, 1e-5f);
    EXPECT_EQ(Read(ps)[0].color, Color(0.5f, 1, 1, 1));  // the stored colour is left alone
}

TEST(ParticleSystemTest, PlayStopPauseAndClear) {
    ParticleRig rig;
    ParticleSystem& ps = rig.Emitter([](ParticleSystem& s) {
        s.playOnAwake = false;
        // One particle per 0.25 s frame, so a first frame adds 3 + 1 = 4. The 0.6 s lifetime
        // outlasts the two playing frames, but not the four paused ones: had Pause let them age,
        // the count of 4 would not hold.
        s.rateOverTime = 4;
        s.startLifetime = 0.6f;
        s.bursts = {{0, 3}};
    });
    rig.Step(4, 0.25f);
    EXPECT_EQ(ps.particleCount(), 0);  // not playing yet
    EXPECT_FALSE(ps.isPlaying());

    ps.Play();
    rig.Step(1, 0.25f);
    EXPECT_EQ(ps.particleCount(), 4);  // the burst and one from the rate
    ps.Pause();
    rig.Step(4, 0.25f);
    EXPECT_EQ(ps.particleCount(), 4);  // frozen: nothing emitted, nothing aged
    EXPECT_TRUE(ps.isPaused());
    ps.Play();
    rig.Step(1, 0.25f);
    EXPECT_EQ(ps.particleCount(), 5);  // resumed where it was: no second burst

    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 5);  // stopping lets the live ones play out
    // 0.75 s is longer than any lifetime here, and a stopped system adds nothing in the meantime.
    rig.Step(3, 0.25f);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.Play();  // a new cycle: the burst again
    rig.Step(1, 0.25f);
    EXPECT_EQ(ps.particleCount(), 4);
    ps.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.Emit(2);  // works while stopped
    EXPECT_EQ(ps.particleCount(), 2);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystemTest, MaxParticlesCapsEveryWayOfAdding) {
    ParticleRig rig;
    ParticleSystem& ps = rig.Emitter([](ParticleSystem& s) {
        s.maxParticles = 5;
        s.rateOverTime = 100;
    });
    // The rate alone asks for 10 particles per frame, twice the limit, so the array is full before
    // Emit tries to add more.
    rig.Step(2, 0.1f);
    EXPECT_EQ(ps.particleCount(), 5);
    ps.Emit(10);
    EXPECT_EQ(ps.particleCount(), 5);
}

TEST(ParticleSystemTest, TimeScaleZeroFreezesScaledSystemsOnly) {
    ParticleRig rig;
    ParticleSystem& scaled = rig.Emitter([](ParticleSystem& s) { s.rateOverTime = 4; });
    ParticleSystem& real = rig.Emitter([](ParticleSystem& s) {
        s.rateOverTime = 4;
        s.useUnscaledTime = true;
    });
    // Set once both emitters exist. The scaled one then gets no time to emit in, while the other
    // still counts a full second at rate 4.
    Time::SetTimeScale(0);
    rig.Step(4, 0.25f);
    EXPECT_EQ(scaled.particleCount(), 0);
    EXPECT_EQ(real.particleCount(), 4);
}

TEST(ParticleSystemTest, DisabledSystemsRestAndPlayOnAwakeRestartsAFinishedOne) {
    ParticleRig rig;
    ParticleSystem& ps = rig.Emitter([](ParticleSystem& s) {
        s.bursts = {{0, 2}};
        s.duration = 0.5f;
        s.looping = false;
        s.startLifetime = 0.25f;
    });
    rig.Step(1, 0.25f);
    EXPECT_EQ(ps.particleCount(), 2);
    ps.gameObject().SetActive(false);
    rig.Step(4, 0.25f);
    EXPECT_EQ(ps.particleCount(), 2);  // not stepped while inactive
    EXPECT_EQ(rig.manager.systemCount(), 0);
    ps.gameObject().SetActive(true);
    // 0.75 s is enough for what is left of the cycle and for the last particles to die, so the 2
    // counted at the end can only come from a new burst.
    rig.Step(3, 0.25f);
    EXPECT_FALSE(ps.isPlaying());  // its single cycle ran out
    ps.gameObject().SetActive(false);
    ps.gameObject().SetActive(true);  // enabling plays it again
    EXPECT_TRUE(ps.isPlaying());
    rig.Step(1, 0.25f);
    EXPECT_EQ(ps.particleCount(), 2);
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto run = [](std::uint32_t seed) {
        // Seeded before the rig is built, so whatever the emitter draws while being set up already
        // follows the seed.
        Random::InitState(seed);
        ParticleRig rig;
        ParticleSystem& ps = rig.Emitter([](ParticleSystem& s) {
            s.shapeType = ParticleSystemShapeType::Sphere;
            s.startSpeed = ParticleRange(1, 3);
            s.rateOverTime = 20;
        });
        rig.Step(10, 0.1f);
        std::vector<Vector3> positions;
        for (const Particle& p : Read(ps)) positions.push_back(p.position);
        return positions;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));

    // A fixed seed replays the same draws on every Play.
    ParticleRig rig;
    // This system draws from its own seed, so the shared generator, already used by the runs
    // above, has no influence.
    ParticleSystem& ps = rig.Emitter([](ParticleSystem& s) {
        s.autoRandomSeed = false;
        s.randomSeed = 1234;
        s.shapeType = ParticleSystemShapeType::Sphere;
    });
    ps.Emit(3);
    const auto first = Read(ps);
    // Clearing leaves only the second batch to read, so index i means the same draw in both lists.
    // Play then starts the sequence over; without it the second Emit would carry on from the
    // first.
    ps.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    ps.Play();
    ps.Emit(3);
    const auto second = Read(ps);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(first[i].position, second[i].position);
}
