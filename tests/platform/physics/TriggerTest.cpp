#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

#include "platform/object/Layers.h"

using namespace physics_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Log = std::vector<std::string>;

namespace {

// Calls for one receiver only, so that the order between the two objects does not matter.
Log For(const Log& log, const std::string& receiver) {
    Log out;
    for (const auto& line : log) {
        if (line.rfind(receiver + " ", 0) == 0) out.push_back(line);
    }
    return out;
}

}  // namespace

// The runner moves (through MovePosition, applied in the step) along z past a coin at z = 10.
TEST(TriggerTest, EnterAndLeaveFollowTheStepsInWhichVolumesMeet) {
    struct Case {
        const char* name;
        std::vector<float> runnerZ;   // one MovePosition + one step each
        std::vector<Log> runnerCalls;  // what the runner hears in each step
    };
    const Case cases[] = {
        {"passes in consecutive steps", {0, 10, 20}, {{}, {"Runner enter Coin"}, {"Runner exit Coin"}}},
        {"jumps through in one step: nothing", {0, 20, 30}, {{}, {}, {}}},
        {"stays inside: one enter", {10, 10.3f, 10.6f, 30}, {{"Runner enter Coin"}, {}, {}, {"Runner exit Coin"}}},
        {"touching faces count", {9, 8.4f}, {{"Runner enter Coin"}, {"Runner exit Coin"}}},
        {"comes back: enters again", {10, 20, 10},
         {{"Runner enter Coin"}, {"Runner exit Coin"}, {"Runner enter Coin"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.Volume("Coin", {0, 0, 10});
        auto* runner = rig.Body("Runner", {0, 0, -5})->GetComponent<Rigidbody>();
        for (size_t i = 0; i < c.runnerZ.size(); ++i) {
            runner->MovePosition({0, 0, c.runnerZ[i]});
            rig.Step();
            const Log got = rig.Take();
            EXPECT_EQ(For(got, "Runner"), c.runnerCalls[i]) << "step " << i;
            // The coin hears the mirror image of every call.
            EXPECT_EQ(For(got, "Coin").size(), c.runnerCalls[i].size()) << "step " << i;
        }
    }
}

TEST(TriggerTest, BothObjectsHearEachOtherAndLeavesComeBeforeEnters) {
    Rig rig;
    rig.Volume("A", {0, 0, 0});
    rig.Volume("B", {0, 0, 2});
    auto* runner = rig.Body("Runner", {0, 0, 0})->GetComponent<Rigidbody>();
    rig.Step();
    EXPECT_THAT(rig.Take(), UnorderedElementsAre("Runner enter A", "A enter Runner"));
    runner->MovePosition({0, 0, 2});
    rig.Step();
    const Log got = rig.Take();
    EXPECT_THAT(For(got, "Runner"), ElementsAre("Runner exit A", "Runner enter B"));
    EXPECT_THAT(For(got, "A"), ElementsAre("A exit Runner"));
    EXPECT_THAT(For(got, "B"), ElementsAre("B enter Runner"));
}

// Which pairs report at all: a trigger on either side and a body on either side are both needed.
TEST(TriggerTest, PairNeedsATriggerAndABody) {
    struct Case {
        const char* name;
        bool firstBody, firstTrigger, secondBody, secondTrigger;
        bool reported;
    };
    const Case cases[] = {
        {"static trigger vs static trigger", false, true, false, true, false},
        {"body solid vs static solid", true, false, false, false, false},
        {"body trigger vs static solid", true, true, false, false, true},
        {"body solid vs static trigger", true, false, false, true, true},
        {"body trigger vs body solid", true, true, true, false, true},
        {"body trigger vs body trigger", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.firstBody ? rig.Body("First", {0, 0, 0}, {1, 1, 1}, c.firstTrigger)
                    : rig.Volume("First", {0, 0, 0}, {1, 1, 1}, c.firstTrigger);
        c.secondBody ? rig.Body("Second", {0, 0.5f, 0}, {1, 1, 1}, c.secondTrigger)
                     : rig.Volume("Second", {0, 0.5f, 0}, {1, 1, 1}, c.secondTrigger);
        rig.Step();
        if (c.reported) {
            EXPECT_THAT(rig.Take(), UnorderedElementsAre("First enter Second", "Second enter First"));
        } else {
            EXPECT_THAT(rig.Take(), IsEmpty());
        }
        EXPECT_EQ(rig.world.triggerPairCount(), c.reported ? 1 : 0);
    }
}

TEST(TriggerTest, VolumesOfOneBodyDoNotMeetEachOther) {
    Rig rig;
    GameObject* runner = rig.Body("Runner", {0, 0, 0});
    GameObject* feet = GameObject::Create("Feet", &runner->transform());
    feet->AddComponent<BoxCollider>()->SetIsTrigger(true);
    rig.Step();
    EXPECT_THAT(rig.Take(), IsEmpty());
}

// Two volumes on the runner's object, and one on a child of it: one call per collider pair, and the
// child's pairs are heard by the child and by the body's object.
TEST(TriggerTest, EveryVolumeOfABodyReportsItsOwnPair) {
    Rig rig;
    rig.Volume("Coin", {0, 0, 10});
    GameObject* runner = rig.Body("Runner", {0, 0, 0});
    auto* second = runner->AddComponent<BoxCollider>();
    second->SetIsTrigger(true);
    second->SetCenter({0, 0.5f, 0});
    GameObject* feet = GameObject::Create("Feet", &runner->transform());
    feet->transform().SetLocalPosition({0, -0.5f, 0});
    feet->AddComponent<BoxCollider>()->SetIsTrigger(true);
    feet->AddComponent<TriggerRecorder>()->log = &rig.log;

    runner->GetComponent<Rigidbody>()->MovePosition({0, 0, 10});
    rig.Step();
    const Log got = rig.Take();
    EXPECT_THAT(For(got, "Coin"), ElementsAre("Coin enter Runner", "Coin enter Runner", "Coin enter Feet"));
    EXPECT_THAT(For(got, "Runner"), ElementsAre("Runner enter Coin", "Runner enter Coin", "Runner enter Coin"));
    EXPECT_THAT(For(got, "Feet"), ElementsAre("Feet enter Coin"));
    EXPECT_EQ(rig.world.triggerPairCount(), 3);
}

// A side that goes away while inside: the one that remains hears the leave (at once, or when the
// deferred destruction happens at the end of the frame); the side that went away hears nothing.
TEST(TriggerTest, GoingAwayInsideSendsTheLeaveToTheSurvivor) {
    struct Case {
        const char* name;
        const char* leaving;
        std::function<void(GameObject&)> goAway;
        int framesForIt;
    };
    const Case cases[] = {
        {"coin deactivated", "Coin", [](GameObject& go) { go.SetActive(false); }, 0},
        {"coin's collider disabled", "Coin",
         [](GameObject& go) { go.GetComponent<BoxCollider>()->SetEnabled(false); }, 0},
        {"coin destroyed", "Coin", [](GameObject& go) { Object::Destroy(&go); }, 1},
        {"coin's parent deactivated", "Coin",
         [](GameObject& go) { go.transform().parent()->gameObject().SetActive(false); }, 0},
        {"runner deactivated", "Runner", [](GameObject& go) { go.SetActive(false); }, 0},
        {"runner destroyed", "Runner", [](GameObject& go) { Object::Destroy(&go); }, 1},
        {"runner's body removed", "Runner", [](GameObject& go) { Object::Destroy(go.GetComponent<Rigidbody>()); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        GameObject* holder = GameObject::Create("Holder");
        GameObject* coin = rig.Volume("Coin", {0, 0, 0});
        coin->transform().SetParent(&holder->transform());
        GameObject* runner = rig.Body("Runner", {0, 0, 0});
        rig.Step();
        rig.Take();

        const std::string leaving = c.leaving;
        const std::string staying = leaving == "Coin" ? "Runner" : "Coin";
        c.goAway(leaving == "Coin" ? *coin : *runner);
        rig.Step(c.framesForIt);
        const Log got = rig.Take();
        EXPECT_THAT(For(got, staying), ElementsAre(staying + " exit " + leaving));
        // A removed body leaves two static volumes: both were told, both hear the leave.
        if (std::string(c.name) != "runner's body removed") {
            EXPECT_THAT(For(got, leaving), IsEmpty());
        }
        EXPECT_EQ(rig.world.triggerPairCount(), 0);
        rig.Step(2);
        EXPECT_THAT(rig.Take(), IsEmpty());
    }
}

TEST(TriggerTest, ComingBackInsideEntersAgainAtTheNextStep) {
    Rig rig;
    GameObject* coin = rig.Volume("Coin", {0, 0, 0});
    rig.Body("Runner", {0, 0, 0});
    rig.Step();
    coin->SetActive(false);
    rig.Take();
    coin->SetActive(true);
    EXPECT_THAT(rig.Take(), IsEmpty());  // nothing until a step samples the overlap
    rig.Step();
    EXPECT_THAT(rig.Take(), UnorderedElementsAre("Runner enter Coin", "Coin enter Runner"));
}

// The runner's handler takes the coin away at once, as a pickup returned to its pool would be, or
// destroys it outright.
TEST(TriggerTest, AVolumeRemovedByAnEnterHandlerLeavesCleanly) {
    const std::function<void(GameObject&)> removals[] = {
        [](GameObject& go) { go.SetActive(false); },
        [](GameObject& go) { Object::DestroyImmediate(&go); },
    };
    for (const auto& remove : removals) {
        Rig rig;
        rig.Volume("Coin", {0, 0, 0});
        GameObject* runner = rig.Body("Runner", {0, 0, 0});
        runner->GetComponent<TriggerRecorder>()->onEnter = [&](Collider& other) { remove(other.gameObject()); };
        rig.Step();
        const Log got = rig.Take();
        EXPECT_THAT(For(got, "Runner"), ElementsAre("Runner enter Coin", "Runner exit Coin"));
        EXPECT_LE(For(got, "Coin").size(), 1u);  // told first or never, by instance order; never a leave
        for (const auto& line : For(got, "Coin")) EXPECT_EQ(line, "Coin enter Runner");
        EXPECT_EQ(rig.world.triggerPairCount(), 0);
        rig.Step(2);
        EXPECT_THAT(rig.Take(), IsEmpty());
    }
}

TEST(TriggerTest, NothingIsReportedWhileTimeStands) {
    Rig rig;
    rig.Volume("Coin", {0, 0, 10});
    auto* runner = rig.Body("Runner", {0, 0, 0})->GetComponent<Rigidbody>();
    rig.Step();
    Time::SetTimeScale(0.0f);
    runner->MovePosition({0, 0, 10});
    rig.Step(10);
    EXPECT_THAT(rig.Take(), IsEmpty());
    EXPECT_EQ(runner->position().z, 0.0f);  // the move waits for a physics step as well
    Time::SetTimeScale(1.0f);
    rig.Step();
    EXPECT_THAT(rig.Take(), UnorderedElementsAre("Runner enter Coin", "Coin enter Runner"));
}

TEST(TriggerTest, LayerMatrixDecidesWhichLayersMeet) {
    Rig rig;
    constexpr int kPickup = 10;
    constexpr int kRunner = 11;
    rig.Volume("Coin", {0, 0, 0})->SetLayer(kPickup);
    rig.Body("Runner", {0, 0, 0})->SetLayer(kRunner);
    Physics::IgnoreLayerCollision(kRunner, kPickup);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPickup, kRunner));
    rig.Step(2);
    EXPECT_THAT(rig.Take(), IsEmpty());

    Physics::IgnoreLayerCollision(kRunner, kPickup, false);
    rig.Step();
    EXPECT_THAT(rig.Take(), UnorderedElementsAre("Runner enter Coin", "Coin enter Runner"));
    Physics::IgnoreLayerCollision(kPickup, kRunner);  // while inside: they part at the next step
    rig.Step();
    EXPECT_THAT(rig.Take(), UnorderedElementsAre("Runner exit Coin", "Coin exit Runner"));
}

TEST(TriggerTest, BodyMovesOnlyInThePhysicsStep) {
    Rig rig;
    auto* runner = rig.Body("Runner", {0, 0, 0})->GetComponent<Rigidbody>();
    runner->MovePosition({1, 2, 3});
    runner->MovePosition({0, 0, 4});  // the last one asked for wins
    EXPECT_EQ(runner->position(), Vector3(0, 0, 0));
    rig.Step();
    EXPECT_EQ(runner->position(), Vector3(0, 0, 4));
    EXPECT_FALSE(runner->hasPendingMove());
}

TEST(TriggerTest, WorldAddedLaterTakesOverExistingVolumes) {
    Engine engine;
    std::vector<std::string> log;
    GameObject* coin = GameObject::Create("Coin");
    coin->AddComponent<BoxCollider>()->SetIsTrigger(true);
    coin->AddComponent<TriggerRecorder>()->log = &log;
    GameObject* runner = GameObject::Create("Runner");
    runner->AddComponent<BoxCollider>();
    runner->AddComponent<Rigidbody>();
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>(SystemOrder::Physics);
    EXPECT_EQ(world.colliderCount(), 2);
    engine.Step(kStep);
    EXPECT_THAT(log, ElementsAre("Coin enter Runner"));
}
