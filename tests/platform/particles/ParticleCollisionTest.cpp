#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "ParticleTestSupport.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

using namespace particles_test;

namespace {

constexpr int kRunnerLayer = 11;

// Writes "<its object> hit by|hits <other>" for every particle collision it hears of.
class CollisionRecorder : public Component {
    LANES_COMPONENT(CollisionRecorder)
public:
    bool ReceivesUpdates() const override { return false; }
    std::vector<std::string>* log = nullptr;
    void OnParticleCollision(GameObject& other) override {
        if (log) log->push_back(gameObject().name() + " / " + other.name());
    }
};

// Counts without allocating, for the steady-frame check.
class CollisionCounter : public Component {
    LANES_COMPONENT(CollisionCounter)
public:
    bool ReceivesUpdates() const override { return false; }
    int count = 0;
    void OnParticleCollision(GameObject&) override { ++count; }
};

struct CollisionRig : ParticleRig {
    std::vector<std::string> log;

    // A trigger box 2 units deep around z = 5 on the runner layer; particles fly into it along +z.
    GameObject* Target() {
        GameObject* go = GameObject::Create("Runner");
        go->SetLayer(kRunnerLayer);
        go->transform().SetPosition({0, 0, 5});
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        go->AddComponent<CollisionRecorder>()->log = &log;
        return go;
    }
    ParticleSystem& Notes(const std::function<void(ParticleSystem&)>& configure) {
        ParticleSystem& ps = Emitter([&](ParticleSystem& s) {
            s.startSpeed = 10.0f;
            s.startSize = 1.0f;  // a ball of radius 0.5
            s.collisionEnabled = true;
            configure(s);
        });
        ps.gameObject().SetName("Notes");
        ps.gameObject().AddComponent<CollisionRecorder>()->log = &log;
        return ps;
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    // Keeps the first notes (standing still) at `at`, drops the rest, and steps one frame.
    void Place(ParticleSystem& ps, std::initializer_list<Vector3> at) {
        Particle buffer[8];
        const int n = std::min(ps.GetParticles(buffer, 8), static_cast<int>(at.size()));
        for (int i = 0; i < n; ++i) {
            buffer[i].position = at.begin()[i];
            buffer[i].velocity = Vector3(0.0f);
        }
        ps.SetParticles(buffer, n);
        Step(1, 0.1f);
    }
};

}  // namespace

// Three notes fly together through the box (inside from z = 3.5 to 6.5, at 1 unit per frame).
TEST(ParticleCollisionTest, EachParticleReportsAVolumeOnceToBothObjects) {
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> configure;
        int reportsEach;
        int particlesLeft;
    };
    const Case cases[] = {
        {"passing through", [](ParticleSystem&) {}, 3, 3},
        {"killed on contact", [](ParticleSystem& s) { s.killOnCollision = true; }, 3, 0},
        {"the runner's layer on the mask", [](ParticleSystem& s) { s.collidesWith = 1u << kRunnerLayer; }, 3, 3},
        {"the runner's layer not on the mask", [](ParticleSystem& s) { s.collidesWith = ~(1u << kRunnerLayer); }, 0, 3},
        {"collision off", [](ParticleSystem& s) { s.collisionEnabled = false; }, 0, 3},
        // Radius 0.1, 0.113 from the box's edge: their bounds overlap the box, the balls do not.
        {"smaller balls pass the edge", [](ParticleSystem& s) {
             s.startSize = 0.2f;
             s.transform().SetPosition({1.08f, 1.08f, 0});
         }, 0, 3},
        {"smaller balls graze the edge", [](ParticleSystem& s) {
             s.startSize = 0.2f;
             s.transform().SetPosition({1.05f, 1.05f, 0});
         }, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollisionRig rig;
        rig.Target();
        ParticleSystem& ps = rig.Notes(c.configure);
        ps.Emit(3);
        rig.Step(10, 0.1f);
        EXPECT_EQ(rig.Count("Notes / Runner"), c.reportsEach);
        EXPECT_EQ(rig.Count("Runner / Notes"), c.reportsEach);
        EXPECT_EQ(static_cast<int>(rig.log.size()), 2 * c.reportsEach);
        EXPECT_EQ(ps.particleCount(), c.particlesLeft);
    }
}

TEST(ParticleCollisionTest, ItsOwnVolumesAndWrittenBackParticlesDoNotReportAgain) {
    CollisionRig rig;
    rig.Target();
    ParticleSystem& ps = rig.Notes([](ParticleSystem&) {});
    ps.gameObject().AddComponent<SphereCollider>()->SetRadius(3.0f);  // around the emitter itself
    ps.Emit(1);
    rig.Step(5, 0.1f);  // z = 5: inside the runner's box
    ASSERT_EQ(rig.Count("Notes / Runner"), 1);

    // The attractor's round trip keeps the particle's identity: still inside, no second report.
    Particle buffer[4];
    const int n = ps.GetParticles(buffer, 4);
    buffer[0].velocity = Vector3(0.0f);
    ps.SetParticles(buffer, n);
    rig.Step(3, 0.1f);
    EXPECT_EQ(rig.Count("Notes / Runner"), 1);

    // Out and back in: a new entry.
    rig.Place(ps, {{0, 0, 20}});
    rig.Place(ps, {{0, 0, 5}});
    EXPECT_EQ(rig.Count("Notes / Runner"), 2);
}

// Notes spread far apart: the one at the box's edge still reports; once all of them are off down
// the track, one coming back is a new entry.
TEST(ParticleCollisionTest, ASpreadSystemFindsItsOneGrazingNoteAndForgetsNotesThatLeft) {
    CollisionRig rig;
    rig.Target();
    ParticleSystem& ps = rig.Notes([](ParticleSystem& s) { s.startSize = 0.2f; });
    ps.Emit(3);
    rig.Place(ps, {{0, 0, -60}, {40, 0, 90}, {1.05f, 1.05f, 5}});  // 0.07 from the box's edge, radius 0.1
    EXPECT_EQ(rig.Count("Notes / Runner"), 1);

    rig.Place(ps, {{0, 0, -60}, {0, 0, -40}, {0, 0, -50}});
    rig.Place(ps, {{0, 0, -60}, {0, 0, -40}, {0, 0, 5}});
    EXPECT_EQ(rig.Count("Notes / Runner"), 2);
}

TEST(ParticleCollisionTest, ANoteSystemStepsWithoutAllocating) {
    ParticleRig rig;
    GameObject* runner = GameObject::Create("Runner");
    runner->transform().SetPosition({0, 0, 5});
    runner->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* counter = runner->AddComponent<CollisionCounter>();
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("Volume");
        go->transform().SetPosition({3, 0, static_cast<float>(i)});
        go->AddComponent<BoxCollider>();
    }
    ParticleSystem& ps = rig.Emitter([](ParticleSystem& s) {
        s.rateOverTime = 60;
        s.startLifetime = 1.0f;
        s.startSpeed = 10.0f;
        s.maxParticles = 100;
        s.collisionEnabled = true;
        s.killOnCollision = false;
    });
    rig.Step(120, 1.0f / 60);  // contact lists at their working size
    const int before = counter->count;
    AllocationCounter allocations;
    rig.Step(240, 1.0f / 60);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_GT(counter->count - before, 200);  // about one report per note passing the runner
    EXPECT_GT(ps.particleCount(), 40);
}
