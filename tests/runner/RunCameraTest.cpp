// The run camera rig (framings, follow, end of run, hover) and the two orientation helpers.
#include "RunnerFixture.h"

#include "platform/animation/Animation.h"
#include "platform/object/Time.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using engine::Vector3;

constexpr float kTol = 1e-3f;

// Compares each axis separately, so a failure names the one that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// The angle between two rotations, in degrees.
float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // push the product just above 1, where acos gives no number, hence the clamp. A product of
    // 0.7071 gives 2 * 45 = 90 degrees.
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

class RunCameraTest : public RunnerFixture {
protected:
    // The rig aims at the body's position minus the offset, so this one means 3 above and 6
    // behind: a body at the origin gives (0, 3, -6), which is also kRigStart.
    const Vector3 kRunning{0.0f, -3.0f, 6.0f};
    const Vector3 kDanceFloor{0.0f, -2.0f, 4.0f};
    const Vector3 kRigStart{0.0f, 3.0f, -6.0f};

    void SetUp() override {
        RunnerFixture::SetUp();
        rig = engine::GameObject::Create("CameraRig");
        // The rig stays inactive until a test wakes it, so that the fields below are set before
        // its Start runs.
        rig->SetActive(false);
        rig->transform().SetPosition(kRigStart);
        // The camera is a child of the rig. That lets the end of the run move the rig and shake
        // the camera separately, and the tests read the two positions apart.
        cameraObject = engine::GameObject::Create("Main Camera", &rig->transform());
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<engine::Camera>();
        cam = rig->AddComponent<GameCameraAnimator>();
        cam->_followTarget = &body();
        cam->_followSpeed = 0.0f;
        cam->_runningOffset = kRunning;
        cam->_danceFloorOffset = kDanceFloor;
    }

    // Wakes the rig, starts the run and lets the rig follow at once (no start animation).
    void StartFollowing() {
        rig->SetActive(true);
        Step();  // Start: the rig listens
        StartRun();
        // Stands in for the event at the end of the start animation, which makes the same
        // hand-over.
        cam->DisableAnimator();
    }

    // Rounds to the nearest step. Cutting off the fraction could lose a step when a division such
    // as 1.5 / 0.02 comes out just under 75.
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kStep))); }
    engine::Transform& rigT() const { return rig->transform(); }

    engine::GameObject* rig = nullptr;
    engine::GameObject* cameraObject = nullptr;
    GameCameraAnimator* cam = nullptr;
};

// The cases form a chain: each blend starts from the offset the previous one reached, so their
// order matters. EndFlying, for instance, only has something to blend because StartFlying came
// before it.
TEST_F(RunCameraTest, FramingBlendsReachTheirOffsets) {
    StartFollowing();
    ExpectNear(cam->_offset, kRunning);
    struct Case {
        std::string_view event;
        Vector3 expected;
        float seconds;
    };
    const Case cases[] = {
        {Events::StartFlying, GameCameraAnimator::kFlyingOffset, 1.5f},
        {Events::EndFlying, kRunning, 1.5f},
        {Events::DanceFloorEnter, kDanceFloor, 1.5f},
        {Events::DanceFloorExit, kRunning, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event));
        EventManager::TriggerEvent(c.event);
        // Halfway through, the offset must still be off its goal, which rules out a jump to the
        // new value. The second wait runs 0.04 s past the end, two steps of slack.
        Seconds(c.seconds * 0.5f);
        EXPECT_GT(glm::length(cam->_offset - c.expected), 0.01f) << "a blend takes its time";
        Seconds(c.seconds * 0.5f + 0.04f);
        ExpectNear(cam->_offset, c.expected);
    }
}

// The flight begins 1.0 s into a 1.5 s blend, and 2 s later both would have ended. The older blend
// must not write its own offset over the flight's.
TEST_F(RunCameraTest, AFlightStartedDuringTheDanceFloorBlendDecidesTheFraming) {
    StartFollowing();
    EventManager::TriggerEvent(Events::DanceFloorEnter);
    Seconds(1.0f);
    EventManager::TriggerEvent(Events::StartFlying);
    Seconds(2.0f);
    ExpectNear(cam->_offset, GameCameraAnimator::kFlyingOffset);
}

TEST_F(RunCameraTest, FollowsOnlyOnceStartedAndWhileRunning) {
    rig->SetActive(true);
    Step();
    StartRun();
    Step(5);
    ExpectNear(rigT().position(), kRigStart);  // the start animation has not handed over yet

    cam->DisableAnimator();
    Step();
    // Follow speed 0: the smoothing time is clamped to its minimum and the rig snaps to the aim.
    ExpectNear(rigT().position(), body().position() - kRunning);

    // The status is changed without an event, and the body is then moved by 3, so a rig that still
    // followed would show it.
    game->currentGameStatus = GameStatus::paused;
    const Vector3 held = rigT().position();
    body().SetPosition(body().position() + Vector3(0.0f, 0.0f, 3.0f));
    Step(3);
    ExpectNear(rigT().position(), held);
}

// The aim is worked out again for each reading because the body may move between them. The gap
// must be visible after one step and smaller 10 steps (0.2 s) later.
TEST_F(RunCameraTest, SmoothedFollowLagsBehindTheAim) {
    cam->_followSpeed = 10.0f;
    StartFollowing();
    Step();
    const float before = glm::length(rigT().position() - (body().position() - kRunning));
    Step(10);
    const float after = glm::length(rigT().position() - (body().position() - kRunning));
    EXPECT_GT(before, 0.1f);
    EXPECT_LT(after, before);
}

TEST_F(RunCameraTest, StartAnimationHandsOverThroughItsEvent) {
    auto* animator = rig->AddComponent<engine::Animator>();
    animator->controller = engine::Resources::Load<engine::AnimatorController>("CameraRig");
    ASSERT_NE(animator->controller, nullptr);
    rig->SetActive(true);
    Step();
    StartRun();
    EXPECT_FALSE(cam->_isStarted);
    // No call to DisableAnimator is made here: the clip's own event has to start the follow and
    // switch the animator off within 1.5 s.
    Seconds(1.5f);
    EXPECT_TRUE(cam->_isStarted);
    EXPECT_FALSE(animator->enabled());
}

struct EndCase {
    const char* name;
    float floorTop;
    // The runner's object is switched off before GameEnd, and the rig then has no fallen runner to
    // move to.
    bool instantDeath;
};

class RunCameraEndTest : public RunCameraTest, public ::testing::WithParamInterface<EndCase> {};

// The checks follow the phases after GameEnd. At 0.2 s the rig and the camera are both displaced,
// at 0.6 s both are back where they were, and at 2.8 s the rig has made its close-up move or, in
// the instant case, stayed put.
TEST_P(RunCameraEndTest, GameEndPunchesShakesThenFramesTheFallenRunner) {
    const EndCase& c = GetParam();
    if (c.floorTop > 0.0f) {
        MakeFloor("Raised", c.floorTop, 0.0f, 20.0f);
        Place(c.floorTop, CharacterMotion::running);
    }
    StartFollowing();
    // Moved 2 units sideways so that the close-up has to use the runner's own x and cannot pass by
    // aiming at the middle.
    body().SetPosition(body().position() + Vector3(2.0f, 0.0f, 0.0f));
    Step(10);
    ASSERT_NEAR(runner->FloorHeight(), c.floorTop, 0.05f);
    const float x = body().position().x;
    const float floor = runner->FloorHeight();
    if (c.instantDeath) body().gameObject().SetActive(false);

    const Vector3 rigAtDeath = rigT().position();
    const Vector3 camAtDeath = cameraObject->transform().localPosition();
    // The status is set before the event because the follow works only while running; otherwise it
    // would pull on the rig during the punch.
    game->currentGameStatus = GameStatus::endgame;
    EventManager::TriggerEvent(Events::GameEnd);
    Seconds(0.2f);
    EXPECT_GT(glm::length(rigT().position() - rigAtDeath), 0.01f) << "punch";
    EXPECT_GT(glm::length(cameraObject->transform().localPosition() - camAtDeath), 0.001f) << "shake";
    Seconds(0.4f);
    ExpectNear(rigT().position(), rigAtDeath);
    ExpectNear(cameraObject->transform().localPosition(), camAtDeath);

    Seconds(2.2f);  // 1 s delay, 1.5 s move
    // The close-up height is measured from the floor under the runner, so on the raised platform
    // the rig ends 2 units higher than on the ground.
    const Vector3 expected =
        c.instantDeath ? rigAtDeath : Vector3(x, floor + GameCameraAnimator::kCloseViewHeight, 0.84f);
    ExpectNear(rigT().position(), expected, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Deaths, RunCameraEndTest,
                         ::testing::Values(EndCase{"Ground", 0.0f, false}, EndCase{"RaisedPlatform", 2.0f, false},
                                           EndCase{"InstantRestart", 0.0f, true}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// One cycle takes 16.5 s. The rotation is off its start at 3.8 s, back at 16.5 s, and off again at
// 18.3 s, which shows that the drift loops instead of stopping after one round.
TEST_F(RunCameraTest, HoverDriftsAndComesBackEveryCycle) {
    StartFollowing();
    const engine::Quaternion start = rigT().rotation();
    cam->Hover();
    Seconds(1.8f + 2.0f);
    EXPECT_GT(AngleBetween(rigT().rotation(), start), 0.1f);
    Seconds(16.5f - 3.8f);
    EXPECT_LT(AngleBetween(rigT().rotation(), start), 0.01f);
    Seconds(1.8f);
    EXPECT_GT(AngleBetween(rigT().rotation(), start), 0.1f) << "the drift repeats";
}

TEST_F(RunCameraTest, BillboardFacesTheCameraAndFixedRotationIgnoresItsParent) {
    engine::Engine::Current().SetRenderingEnabled(true);  // billboards turn only when drawn
    rig->SetActive(true);
    cameraObject->transform().SetRotation(engine::EulerDegrees({20.0f, 35.0f, 0.0f}));
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    // The parent is turned on two axes, so a child that set its local rotation instead of its
    // world rotation would end up at the wrong angle.
    parent->transform().SetRotation(engine::EulerDegrees({0.0f, 90.0f, 30.0f}));
    engine::GameObject* sign = engine::GameObject::Create("Sign", &parent->transform());
    sign->AddComponent<CameraBillboard>();
    engine::GameObject* flag = engine::GameObject::Create("Flag", &parent->transform());
    flag->AddComponent<FixedRotation>()->rot = {0.0f, 45.0f, 0.0f};
    Step();
    // The sign takes over the camera's rotation; it does not turn towards the camera's position.
    EXPECT_LT(AngleBetween(sign->transform().rotation(), cameraObject->transform().rotation()), 0.01f);
    EXPECT_LT(AngleBetween(flag->transform().rotation(), engine::EulerDegrees({0.0f, 45.0f, 0.0f})), 0.01f);
}

TEST_F(RunCameraTest, BillboardWithoutMainCameraStaysAsItIs) {
    engine::Engine::Current().SetRenderingEnabled(true);
    // Without the tag there is no main camera to be found, although the camera itself is active.
    cameraObject->SetTag("Untagged");
    rig->SetActive(true);
    engine::GameObject* sign = engine::GameObject::Create("Sign");
    // Starts at 10 degrees, not at zero, so a billboard that reset its rotation would be noticed.
    const engine::Quaternion q = engine::EulerDegrees({0.0f, 10.0f, 0.0f});
    sign->transform().SetRotation(q);
    sign->AddComponent<CameraBillboard>();
    Step();
    EXPECT_LT(AngleBetween(sign->transform().rotation(), q), 0.01f);
}

}  // namespace
