#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "PhysicsTestSupport.h"

using namespace physics_test;

namespace {

constexpr int kPlatform = 8;

// Counts trigger calls without allocating, so the counter sees only the physics.
class TriggerCounter : public Component {
    LANES_COMPONENT(TriggerCounter)
public:
    bool ReceivesUpdates() const override { return false; }
    int enters = 0;
    int exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

// Moves the body along the track and probes the floor every fixed step, as the runner does.
class Runner : public Component {
    LANES_COMPONENT(Runner)
public:
    Rigidbody* body = nullptr;
    float floor = -1.0f;
    std::vector<Collider*> nearby;
    void FixedUpdate() override {
        const Vector3 p = body->position();
        RaycastHit hit;
        if (Physics::Raycast({p.x, 5, p.z}, {0, -1, 0}, 20, 1u << kPlatform, hit)) floor = hit.point.y;
        Physics::OverlapSphere(p, 2.0f, Physics::kAllLayers, nearby);
        body->MovePosition(p + Vector3(0, 0, 0.25f));
    }
};

}  // namespace

TEST(SteadyStepTest, StepsThroughAFullTrackWithoutAllocating) {
    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>(SystemOrder::Physics);
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::Create("Volume");
        go->SetLayer(kPlatform);
        go->transform().SetPosition({static_cast<float>(i % 3 - 1) * 2.0f, 0, static_cast<float>(i)});
        auto* box = go->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({1.5f, 1, 0.5f});
    }
    GameObject* runnerObject = GameObject::Create("Runner");
    runnerObject->transform().SetPosition({0, 0.5f, -5});
    runnerObject->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* counter = runnerObject->AddComponent<TriggerCounter>();
    auto* runner = runnerObject->AddComponent<Runner>();
    runner->body = runnerObject->AddComponent<Rigidbody>();
    runner->body->isKinematic = true;
    runner->nearby.reserve(64);

    engine.StepFrames(20, kStep);  // first-step growth out of the way
    const int entersBefore = counter->enters;
    AllocationCounter allocations;
    engine.StepFrames(400, kStep);
    EXPECT_EQ(allocations.Count(), 0u);
    // 100 units of track with a volume in the runner's lane every 3 units: it really met them.
    EXPECT_GE(counter->enters - entersBefore, 30);
    EXPECT_GE(counter->exits, 30);
    EXPECT_EQ(runner->floor, 0.5f);
    EXPECT_EQ(world.colliderCount(), 301);
}

// A stretch of track handed out of a pool in a run: its volumes join the track's group, which held
// only one before, and the step that takes them in makes no heap call.
TEST(SteadyStepTest, AStretchOfVolumesJoiningTheTrackMakesNoHeapCall) {
    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>(SystemOrder::Physics);
    GameObject* track = GameObject::Create("Track");
    GameObject::Create("Floor", &track->transform())->AddComponent<BoxCollider>();
    std::vector<GameObject*> stretch;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Pickup", &track->transform());
        go->transform().SetLocalPosition({0, 0, static_cast<float>(i)});
        go->AddComponent<BoxCollider>()->SetIsTrigger(true);
        go->SetActive(false);
        stretch.push_back(go);
    }
    engine.StepFrames(5, kStep);
    ASSERT_EQ(world.colliderCount(), 1);

    AllocationCounter allocations;
    for (GameObject* go : stretch) go->SetActive(true);
    engine.StepFrames(1, kStep);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(world.colliderCount(), 201);
}
