/*
 * Feeds made-up touches and key presses to the swipe reader and checks what they do to the runner
 * or, before a run, to the start screen's arrows. Down, Move and Up each inject one event and step
 * the engine once, so the order of calls fixes how far and how fast a finger moved in a frame. A
 * stroke that has fired is spent, and several tests probe what frees it: a slow sample, a sharp
 * turn or a new touch. Tests that loop over runner swipes put the lane and motion back first,
 * because Observe reads the result from those two.
 */
#include "RunnerFixture.h"

#include "framework/Framework.h"
#include "platform/ui/Button.h"
#include "screens/Screens.h"
#include "screens/StartScreen.h"

#include <cmath>
#include <string>

using engine::HeadlessInput;
using engine::Vector2;
using Lane = CharacterPosition;
using M = CharacterMotion;
using Action = HeadlessInput::TouchAction;

namespace {

constexpr Vector2 kStart{270.0f, 480.0f};
// At 160 dpi and 0.02 s a frame: 20 px a frame is 6.25 in/s, 0.5 px is 0.16 in/s.
constexpr float kFast = 20.0f;
constexpr float kSlow = 0.5f;

class CharacterSwipeManagerTest : public RunnerFixture {
protected:
    // The base set-up has to come first, since it provides the runner that is handed to the swipe
    // manager here.
    void SetUp() override {
        RunnerFixture::SetUp();
        swipes = engine::GameObject::Create("Swipes")->AddComponent<CharacterSwipeManager>();
        swipes->character = runner;
        StartRun();
    }

    // A finger down at the start point; the next Move calls add to its position.
    void Down(int finger = 0) {
        fingers[finger] = kStart;
        input->InjectTouch(finger, Action::Down, kStart);
        Step();
    }
    // Takes a movement but injects an absolute position, so successive calls add up along one
    // stroke.
    void Move(Vector2 delta, int finger = 0) {
        fingers[finger] += delta;
        input->InjectTouch(finger, Action::Move, fingers[finger]);
        Step();
    }
    // Lifts at the last position, so the lift itself adds no movement.
    void Up(int finger = 0) {
        input->InjectTouch(finger, Action::Up, fingers[finger]);
        Step();
    }

    // Back to running in the middle lane, on the floor.
    void ResetRunner() {
        // Target and current lane are set together so that no half-finished lane change is left to
        // carry into the next case.
        runner->targetPosition = runner->currentPosition = Lane::middle;
        Place(0.0f, M::running);
    }

    CharacterSwipeManager* swipes = nullptr;
    // Indexed by the finger number, so only fingers 0 and 1 may be passed to Down, Move and Up.
    Vector2 fingers[2] = {kStart, kStart};
};

// What the runner shows for each swipe, from running in the middle lane.
enum class Seen { Nothing, Left, Right, Jump, Slide };

// The lane is looked at before the motion, so a lane change hides a jump or slide made at the same
// time. The answer only means something if the runner was running in the middle lane before the
// swipe.
Seen Observe(const InGameCharacter& runner) {
    if (runner.targetPosition == Lane::left) return Seen::Left;
    if (runner.targetPosition == Lane::right) return Seen::Right;
    if (runner.CurrentMotion() == M::jumping) return Seen::Jump;
    if (runner.CurrentMotion() == M::sliding) return Seen::Slide;
    return Seen::Nothing;
}

TEST_F(CharacterSwipeManagerTest, AngleSectorsIncludeTheirStartingBoundary) {
    struct Case {
        Vector2 direction;
        Seen seen;
    };
    // Angles run clockwise from straight up. Up covers 315 to 45, right 45 to 135, down 135 to 225
    // and left 225 to 315, each with its first angle included and its last left out. For example
    // {1, 1} is exactly 45 and goes right, while {1, 1.01} is about 44.7 and still jumps.
    const Case cases[] = {
        {{0, 1}, Seen::Jump},      {{1, 1}, Seen::Right},  // exactly 45
        {{1, 1.01f}, Seen::Jump},  {{1, 0}, Seen::Right},  {{1, -1}, Seen::Slide},  // exactly 135
        {{0, -1}, Seen::Slide},    {{-1, -1}, Seen::Left},  // exactly 225
        {{-1, 0}, Seen::Left},     {{-1, 1}, Seen::Jump},   // exactly 315
        {{-1, 0.99f}, Seen::Left}, {{-0.01f, 1}, Seen::Jump},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction.x << ", " << c.direction.y);
        ResetRunner();
        Down();
        // Whole pixels at both ends, so the frame's movement is exactly the direction.
        Move(c.direction * 15.0f);
        EXPECT_EQ(Observe(*runner), c.seen);
        Up();
    }
    EXPECT_FLOAT_EQ(CharacterSwipeManager::GetSwipeAngle({1, 1}), 45.0f);
    EXPECT_FLOAT_EQ(CharacterSwipeManager::GetSwipeAngle({-1, 1}), 315.0f);
    EXPECT_EQ(CharacterSwipeManager::GetSwipeAngle({0, 0}), 0.0f);
}

TEST_F(CharacterSwipeManagerTest, OneStrokeFiresOnceUntilItSlowsTurnsOrANewTouchBegins) {
    struct Case {
        const char* name;
        Vector2 between;  // the movement between two fast ones to the right; zero: lift and touch again
        bool firesAgain;
    };
    // Slowing down or turning by 135 degrees frees a spent stroke, while a curve of 90 degrees
    // does not. In the 135 degree row the move back to the right is again a turn of 135 degrees,
    // so it fires as well.
    const Case cases[] = {
        {"keeps going right", {kFast, 0}, false},
        {"slows to 0.16 in/s", {kSlow, 0}, true},
        {"curves up (90 degrees)", {0, kFast}, false},
        {"turns 135 degrees", {-kFast, -kFast}, true},
        {"new touch", {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the left lane a stroke to the right fires into the middle, a second one to the right.
        ResetRunner();
        runner->targetPosition = runner->currentPosition = Lane::left;
        Down();
        Move({kFast, 0});
        ASSERT_EQ(runner->targetPosition, Lane::middle);
        // Vector zero is a marker here, not a movement: it would otherwise be a still sample
        // within the same touch.
        if (c.between == Vector2{0, 0}) {
            Up();
            Down();
        } else {
            Move(c.between);
            // A turn fires by itself; put the lane back so only the next stroke shows.
            runner->targetPosition = Lane::middle;
            // A turn up or down may have started a jump or a slide, which has to end before the
            // next stroke is judged.
            if (runner->CurrentMotion() != M::running) Place(0.0f, M::running);
        }
        Move({kFast, 0});
        Move({kFast, 0});
        EXPECT_EQ(runner->targetPosition, c.firesAgain ? Lane::right : Lane::middle);
        Up();
    }
}

TEST_F(CharacterSwipeManagerTest, ReversalFiresInTheFrameItHappens) {
    Down();
    Move({kFast, 0});
    Move({kFast, 0});
    ASSERT_EQ(runner->targetPosition, Lane::right);
    // A turn of 180 degrees within one touch, without a slow frame in between, undoes the lane
    // change after a single step.
    Move({-kFast, 0});
    EXPECT_EQ(runner->targetPosition, Lane::middle);
}

TEST_F(CharacterSwipeManagerTest, StillFingerKeepsTheStrokeSpent) {
    runner->targetPosition = runner->currentPosition = Lane::left;
    Down();
    Move({kFast, 0});
    Step(10);  // held still: stationary frames
    // 220 px over 11 frames of 0.02 s is 6.25 in/s again. Had the still frames freed the stroke,
    // this movement would have carried the runner on to the right lane.
    Move({11 * kFast, 0});  // as fast as before, over the 11 frames since the last sample
    EXPECT_EQ(runner->targetPosition, Lane::middle);
}

TEST_F(CharacterSwipeManagerTest, LiftingWithAFastLastMovementFires) {
    Down();
    // Injected by hand because Move() would step the engine before the lift. Here both events are
    // waiting when the next frame starts, and the movement must not be lost to the lift.
    fingers[0] += Vector2{kFast, 0};
    input->InjectTouch(0, Action::Move, fingers[0]);
    input->InjectTouch(0, Action::Up, fingers[0]);
    Step(2);
    EXPECT_EQ(runner->targetPosition, Lane::right);
}

TEST_F(CharacterSwipeManagerTest, OnlyTheFirstFingerIsRead) {
    Down(0);
    Down(1);
    Move({kFast, 0}, 1);
    EXPECT_EQ(Observe(*runner), Seen::Nothing) << "the second finger";
    // Its movement spans the three frames since its last sample.
    Move({-3 * kFast, 0}, 0);
    EXPECT_EQ(Observe(*runner), Seen::Left);
}

TEST_F(CharacterSwipeManagerTest, NoSpeedNoSwipe) {
    input->SetScreen(540, 960, 0.0f);
    Down();
    Move({kFast, 0});
    EXPECT_EQ(Observe(*runner), Seen::Nothing) << "density 0";
    Up();

    // The finger was lifted first, so the new density applies to a touch of its own.
    input->SetScreen(540, 960, 160.0f);
    Down();
    Move({kSlow, 0});
    Move({0, 0});
    EXPECT_EQ(Observe(*runner), Seen::Nothing) << "slow and still";
}

TEST_F(CharacterSwipeManagerTest, ZeroTimeDeltaChangesNothing) {
    // A spent stroke with a zero-time sample stays spent: the sample is not a slow one.
    struct Probe : CharacterSwipeManager {
        void Feed(const engine::Touch& t) { TouchMoved(t); }
        bool spent() const { return swipeActive; }
    };
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<Probe>();
    engine::Touch touch;
    touch.phase = engine::TouchPhase::Moved;
    touch.deltaPosition = {0, kFast};
    touch.deltaTime = 0.02f;
    probe->Feed(touch);
    ASSERT_TRUE(probe->spent());
    touch.deltaPosition = {0, 0};
    touch.deltaTime = 0.0f;
    probe->Feed(touch);
    EXPECT_TRUE(probe->spent()) << "0 / 0 is no speed";
    touch.deltaTime = 0.02f;
    probe->Feed(touch);
    EXPECT_FALSE(probe->spent()) << "a real zero movement frees it";
}

TEST_F(CharacterSwipeManagerTest, SwipesActOnlyWhileRunningAndTheMenuTakesLeftAndRight) {
    Vellicor::RegisterFrameworkTypes();
    RegisterStartScreenTypes();
    // The start screen's arrows count the carousel scrolls.
    engine::GameObject* screens = engine::GameObject::Create("Screens");
    engine::GameObject* startObject = engine::GameObject::Create("Start", &screens->transform());
    auto* start = startObject->AddComponent<StartScreen>();
    auto* leftArrow = engine::GameObject::Create("Left", &startObject->transform())->AddComponent<engine::Button>();
    auto* rightArrow = engine::GameObject::Create("Right", &startObject->transform())->AddComponent<engine::Button>();
    start->_scrollLeftButton = engine::Ref<engine::Button>(leftArrow);
    start->_scrollRightButton = engine::Ref<engine::Button>(rightArrow);
    int scrolledLeft = 0;
    int scrolledRight = 0;
    const engine::Connection leftClicks = leftArrow->onClick.AddListener([&] { ++scrolledLeft; });
    const engine::Connection rightClicks = rightArrow->onClick.AddListener([&] { ++scrolledRight; });
    screens->AddComponent<Vellicor::ScreenManager>()->LoadAllScreens();
    Step();
    start->Show();
    Step();
    ASSERT_TRUE(start->isActiveAndEnabled());

    const Vector2 directions[] = {{-kFast, 0}, {kFast, 0}, {0, kFast}, {0, -kFast}};
    // The click counts are not reset between statuses, so one click on each arrow after all twelve
    // swipes means that two of the three statuses, and the vertical swipes, scrolled nothing.
    for (const GameStatus status : {GameStatus::paused, GameStatus::endgame, GameStatus::pregame}) {
        SCOPED_TRACE(engine::EnumName(status));
        game->currentGameStatus = status;
        for (const Vector2 d : directions) {
            Down();
            Move(d);
            Up();
        }
        EXPECT_EQ(Observe(*runner), Seen::Nothing);
    }
    EXPECT_EQ(scrolledRight, 1) << "a left swipe brings the next character from the right";
    EXPECT_EQ(scrolledLeft, 1);

    // The status is still pregame from the last round of the loop, so hiding the screen is the
    // only thing that can stop this click.
    start->gameObject().SetActive(false);
    Down();
    Move({kFast, 0});
    EXPECT_EQ(scrolledLeft, 1) << "a hidden start screen is not scrolled";
}

}  // namespace

TEST_F(CharacterSwipeManagerTest, ArrowKeysAndWasdStandForTheFourSwipes) {
    using engine::Key;
    struct Case {
        Key key;
        Seen seen;
    };
    const Case cases[] = {{Key::LeftArrow, Seen::Left},  {Key::A, Seen::Left},      {Key::RightArrow, Seen::Right},
                          {Key::D, Seen::Right},         {Key::UpArrow, Seen::Jump}, {Key::W, Seen::Jump},
                          {Key::DownArrow, Seen::Slide}, {Key::S, Seen::Slide},      {Key::Space, Seen::Nothing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.key));
        ResetRunner();
        input->InjectKey(c.key, true);
        Step();
        EXPECT_EQ(Observe(*runner), c.seen);
        // The release gets a frame of its own, so the next case starts with no key held.
        input->InjectKey(c.key, false);
        Step();
    }
}
