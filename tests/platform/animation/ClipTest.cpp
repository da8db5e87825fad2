/*
 * Checks how animation curves are evaluated, how clips write to objects, and how clips and
 * controllers are read from text and assets. The curve tests call Evaluate directly; the others
 * build a rig, let the animator play a one-state controller in frames of 0.25 s and compare the
 * pose with values worked out by hand. Rendering is off unless a test turns it on, which affects
 * which parts get posed. The last test also depends on the stored assets "tests/Door" and
 * "tests/Bob".
 */
#include <nlohmann/json.hpp>

#include "AnimationTestSupport.h"
#include "platform/object/FieldContext.h"
#include "platform/resources/Resources.h"

using namespace animtest;

namespace {

// One sample of a two-key segment: out is the slope leaving the first key, in the slope arriving
// at the second, at the time sampled and expected the value there.
struct EaseCase {
    CurveEase ease;
    float in = 0.0f;
    float out = 0.0f;
    float at = 0.0f;
    float expected = 0.0f;
};

}  // namespace

// Smooth uses the slopes: with both flat it gives 3t² - 2t³, so 0.1875 - 0.03125 = 0.15625 at
// 0.25, and with both at 1 it becomes a straight line. Constant holds the first value right up to
// the next key. OutBack passes 1 before it settles, so results must not be clamped to the key
// values.
TEST(AnimationCurveTest, SegmentShapes) {
    // A segment from 0 to 1 over one second, shaped by the first key's ease.
    const EaseCase cases[] = {
        {CurveEase::Linear, 0, 0, 0.25f, 0.25f},    {CurveEase::Constant, 0, 0, 0.99f, 0.0f},
        {CurveEase::Smooth, 0, 0, 0.25f, 0.15625f}, {CurveEase::Smooth, 1, 1, 0.25f, 0.25f},
        {CurveEase::OutQuad, 0, 0, 0.5f, 0.75f},    {CurveEase::InQuad, 0, 0, 0.5f, 0.25f},
        {CurveEase::InOutSine, 0, 0, 0.5f, 0.5f},   {CurveEase::OutBack, 0, 0, 0.75f, 1.0641f},
        {CurveEase::InExpo, 0, 0, 0.0f, 0.0f},      {CurveEase::OutCubic, 0, 0, 0.5f, 0.875f},
    };
    for (const EaseCase& c : cases) {
        // The second key's ease has no say here, as the segment takes its shape from the key it
        // starts at.
        const AnimationCurve curve({{0.0f, 0.0f, 0.0f, c.out, c.ease}, {1.0f, 1.0f, c.in, 0.0f, CurveEase::Linear}});
        EXPECT_NEAR(curve.Evaluate(c.at), c.expected, 1e-3f) << EnumName(c.ease) << " at " << c.at;
    }
}

// Sorting must keep keys of equal time in the order given. With 5 before 9 at 1 s, the value at
// 0.5 s is halfway from 2 to 5, which is 3.5; swapped, it would be 5.5.
TEST(AnimationCurveTest, ClampsOutsideKeysAndJumpsAtEqualTimes) {
    const AnimationCurve curve({{1.0f, 5.0f}, {0.0f, 2.0f}, {1.0f, 9.0f}, {2.0f, 9.0f}});
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 2.0f) << "keys are sorted; before the first key: its value";
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 3.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 9.0f) << "two keys at 1 s make a jump from 5 to 9";
    EXPECT_FLOAT_EQ(curve.Evaluate(7.0f), 9.0f);
}

// Covers the forms a key's value may take: a list for a vector, a single number for all three
// scale axes, a hex string or a list for a colour, a flag, and keys written as objects with t and
// v.
TEST_F(AnimationTest, ClipDrivesEveryKindOfProperty) {
    auto controller = Controller(R"({"states": [{"name": "Show", "clip": {"length": 1, "curves": [
        {"path": "Lid", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [2, 4, 6]]]},
        {"path": "Lid", "property": "localRotation.y", "keys": [[0, 0], [1, 90]]},
        {"path": "Lid", "property": "localScale", "keys": [[0, 1], [1, 3]]},
        {"path": "Lid", "property": "color", "keys": [[0, "#ff0000"], [1, [0, 0, 1, 0]]]},
        {"path": "Lid", "component": "Gauge", "property": "fill", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]},
        {"path": "Lid/Tip", "property": "active", "keys": [[0, true], [0.5, false]]}]}}]})");
    Animator* a = Rig(controller);
    // The parts the clip writes to are added before the first frame, so they exist when the clip
    // is first applied.
    auto* tint = lid->AddComponent<Tint>();
    auto* gauge = lid->AddComponent<Gauge>();
    GameObject* tip = GameObject::Create("Tip", &lid->transform());

    Frames(1);  // 0.25 s
    EXPECT_TRUE(tip->activeSelf());
    Frames(1);  // 0.5 s
    const Transform& t = lid->transform();
    EXPECT_NEAR(t.localPosition().y, 2.0f, 1e-4f);
    EXPECT_NEAR(t.localEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(t.localScale().z, 2.0f, 1e-4f);
    // Halfway from opaque red to fully transparent blue: red, blue and alpha are each 0.5.
    EXPECT_NEAR(tint->color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(tint->color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(tint->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(gauge->fill, 0.5f, 1e-4f);
    EXPECT_FALSE(tip->activeSelf()) << "the active flag steps at its key";
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f);

    // Four more frames bring the time to 1.5 s, past the clip's length of 1 s.
    Frames(4);
    EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-4f) << "a clip that does not loop holds its last pose";
}

namespace {
// Stands for a renderer: only drawing reads it.
class Paint : public Component {
    LANES_COMPONENT(Paint)
public:
    bool ReceivesUpdates() const override { return false; }
    // This role is what lets a headless engine leave the part unposed. It takes just one component
    // of another kind on the same object, as on Door below, for the part to be posed again.
    PlayRole playRole() const override { return PlayRole::Drawn; }
};
}  // namespace

TEST_F(AnimationTest, HeadlessItPosesOnlyPartsThatPlayCanRead) {
    auto controller = Controller(R"({"states": [{"name": "Wave", "clip": {"length": 1, "curves": [
        {"path": "Lid", "property": "localPosition.x", "keys": [[0, 0], [1, 2]]},
        {"path": "Door", "property": "localPosition.x", "keys": [[0, 0], [1, 2]]},
        {"path": "Marker", "property": "localPosition.x", "keys": [[0, 0], [1, 2]]}],
        "events": [{"time": 0.5, "method": "Ping"}]}}]})");
    // The three parts differ in what they carry: Lid has Paint alone, Door has Paint and a
    // behaviour, Marker has nothing added.
    Animator* a = Rig(controller);
    lid->AddComponent<Paint>();
    GameObject* door = GameObject::Create("Door", &rig->transform());
    door->AddComponent<Paint>();
    door->AddComponent<OtherProbe>();
    GameObject* marker = GameObject::Create("Marker", &rig->transform());
    // The test means nothing with rendering on, so it stops here if that default changes.
    ASSERT_FALSE(engine.renderingEnabled());

    Frames(2);  // 0.5 s, nothing drawn
    EXPECT_FLOAT_EQ(LidX(), 0.0f) << "a part that carries only what is drawn keeps its pose";
    EXPECT_NEAR(door->transform().localPosition().x, 1.0f, 1e-4f) << "a part with a behaviour is posed";
    EXPECT_NEAR(marker->transform().localPosition().x, 1.0f, 1e-4f) << "a bare part is there to be read";
    EXPECT_EQ(probe->pings, 1) << "events fire as when drawn";
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f);

    engine.SetRenderingEnabled(true);
    // At 0.75 s the position is 1.5. The clock ran on while Lid was left alone, so Lid jumps
    // straight to the current pose and does not start again from 0.
    Frames(1);
    EXPECT_NEAR(LidX(), 1.5f, 1e-4f) << "drawn, every part is posed";
}

// Three entries are bad: a position with two numbers, an unknown ease name and an event without a
// method. Each is dropped with one message naming the asset, and the good curve and event still
// load.
TEST(AnimationClipTest, BadCurvesAreLeftOutNamingTheAsset) {
    LogCapture log;
    auto clip = AnimationClip::FromText(R"({"curves": [
        {"path": "A", "property": "localPosition", "keys": [[0, [1, 2]]]},
        {"path": "A", "property": "localScale.x", "keys": [[0, 1, "Wobbly"]]},
        {"path": "A", "property": "localScale.y", "keys": [[0, 1], [2, 3]]}],
        "events": [{"time": 0.5, "method": "Ping"}, {"time": 1}]})",
                                        "tests/Broken");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->curves().size(), 1u);
    // Channel 1 is y, which shows that the curve left is the one for localScale.y.
    EXPECT_EQ(clip->curves()[0].channel, 1);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f) << "without a length: the last key";
    EXPECT_EQ(clip->events().size(), 1u);
    EXPECT_EQ(log.CountContaining("animation clip 'tests/Broken'"), 3);
    EXPECT_TRUE(log.Contains("Wobbly"));
}

// Follows the path a prefab takes: the field reader turns the controller's name into a loaded
// asset, and the animator then plays it.
TEST_F(AnimationTest, AssetsLoadByNameThroughTheAnimatorField) {
    auto* go = GameObject::Create("Door");
    GameObject::Create("Panel", &go->transform());
    auto* a = go->AddComponent<Animator>();
    FieldContext ctx("door.prefab");
    const auto fields = nlohmann::json::parse(R"({"controller": "tests/Door", "updateMode": "UnscaledTime"})");
    EXPECT_EQ(TypeRegistry::ReadFields(*a, fields, ctx, "Door/Animator"), 0);
    ASSERT_TRUE(a->controller);
    EXPECT_EQ(a->updateMode, AnimatorUpdateMode::UnscaledTime);
    // The same pointer comes back, so animators that name one controller share it.
    EXPECT_EQ(a->controller, Resources::Load<AnimatorController>("tests/Door")) << "one cached asset";
    ASSERT_TRUE(a->controller->states().at(0).clip);
    EXPECT_TRUE(a->controller->states()[0].clip->loop());

    Frames(2);  // the looping "tests/Bob" clip lifts Panel to 1 at 0.5 s
    EXPECT_NEAR(go->transform().Find("Panel")->localPosition().y, 1.0f, 1e-4f);
    a->SetTrigger("Open");
    // The trigger is set between frames, so a frame has to run before the new state can be seen.
    Frames(1);
    EXPECT_EQ(StateOf(*a), "Open");
}
