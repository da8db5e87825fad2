/*
 * Runs small presentation components inside a real engine and checks what they leave on their
 * objects: positions, active flags, scales, overlay labels and running tweens. A typical test
 * creates an object, adds the component, sets its fields from JSON or directly, steps frames of a
 * fixed length and then reads the result. Screen size, quality level, time scale and the overlay's
 * shown flag are static state that outlives an engine, so the fixture puts them back after each
 * test.
 */
#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/InputModule.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/object/FieldContext.h"
#include "platform/object/Time.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/QualitySettings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/GUI.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "util/Util.h"

#include "support/AllocationCounter.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;

class PresentationUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.emplace();
        app->AddSystem<engine::TweenManager>(engine::SystemOrder::Tweens);
        app->AddSystem<engine::UISystem>(engine::SystemOrder::UI);
        RegisterUtilTypes();
    }
    // The engine goes first, so its objects are gone before the static settings they may read are
    // reset; without the resets a screen size or a zero time scale would carry over into the next
    // test.
    void TearDown() override {
        app.reset();
        engine::Screen::Reset();
        engine::QualitySettings::Reset();
        engine::Time::Reset();
        FPSDisplay::SetShown(false);
    }

    void Frames(int n, float dt = kDt) { app->StepFrames(n, dt); }

    // Sets `json` on `component` as a scene file would, paths relative to `root`.
    static void Configure(engine::Component& component, engine::GameObject& root, const char* json) {
        engine::FieldContext ctx("scenes/CycleTest.json");
        ctx.SetRoot(&root);
        const int errors =
            engine::TypeRegistry::ReadFields(component, engine::Json::parse(json), ctx, component.TypeName());
        // Errors from reading the fields and errors from resolving object references afterwards
        // are added up, so either kind fails the test.
        EXPECT_EQ(errors + ctx.ResolveDeferred(), 0) << json;
    }

    // Optional so that SetUp and TearDown decide when the engine starts and ends, instead of the
    // fixture's constructor and destructor.
    std::optional<engine::Engine> app;
};

TEST_F(PresentationUtilitiesTest, ScreenRatioPositionerPlacesBetweenThe3x4AndThe9x16Places) {
    constexpr float kAuthored = 200.0f;  // the 9:16 place
    constexpr float kOn3x4 = 100.0f;
    struct Case {
        int width, height;
        float expectedY;
    };
    // The place is interpolated by width / height between 3:4 (0.75) and 9:16 (0.5625). For
    // 640x960 the ratio is 0.6667, so t = (0.75 - 0.6667) / 0.1875 = 0.4444 and y = 100 + 100 *
    // 0.4444 = 144.44. Ratios outside that range take the nearer end: 1024x768 gives 1.33 and
    // stays at 100.
    const Case cases[] = {
        {768, 1024, kOn3x4},                   // 3:4
        {1024, 768, kOn3x4},                   // wider than 3:4: clamped
        {540, 960, kAuthored},                 // 9:16
        {640, 960, kOn3x4 + 100.0f * 0.4444f},  // 2:3, t ≈ 0.44
        {480, 1040, kAuthored},                // narrower than 9:16: clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        engine::Screen::Set({c.width, c.height, 0.0f});
        auto* object = engine::GameObject::Create("BestScore");
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({-30.0f, kAuthored});
        auto* positioner = object->AddComponent<ScreenRatioPositioner>();
        Configure(*positioner, *object, R"({"posY3x4": 100})");
        Frames(1);
        EXPECT_NEAR(rect->anchoredPosition().y, c.expectedY, 0.01f);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -30.0f);
        EXPECT_FLOAT_EQ(positioner->authoredY(), kAuthored);
        EXPECT_FLOAT_EQ(positioner->ratio(), static_cast<float>(c.width) / static_cast<float>(c.height));
    }
}

TEST_F(PresentationUtilitiesTest, ScreenRatioPositionerFollowsTheScreenWhenItChangesShape) {
    engine::Screen::Set({540, 960, 0.0f});
    auto* object = engine::GameObject::Create("CharacterName");
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({0.0f, 560.0f});
    auto* positioner = object->AddComponent<ScreenRatioPositioner>();
    Configure(*positioner, *object, R"({"posY3x4": 500})");
    Frames(1);
    ASSERT_FLOAT_EQ(rect->anchoredPosition().y, 560.0f);

    struct Step {
        int width, height;
        float expectedY;
    };
    // A desktop window dragged wide, back to a phone's shape, then to 2:3.
    const Step steps[] = {{1280, 720, 500.0f}, {540, 960, 560.0f}, {640, 960, 500.0f + 60.0f * 0.4444f}};
    // The same object goes through all the steps, so each result has to be worked out from the
    // authored 560 and not from the y the step before left behind. At 640x960 that is 500 + 60 *
    // 0.4444 = 526.67.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        engine::Screen::Set({s.width, s.height, 0.0f});
        Frames(1);
        EXPECT_NEAR(rect->anchoredPosition().y, s.expectedY, 0.01f);
        EXPECT_FLOAT_EQ(positioner->authoredY(), 560.0f) << "the 9:16 place stays the authored one";
    }

    engine::Object::DestroyImmediate(object);
    engine::Screen::Set({768, 1024, 0.0f});
    Frames(1);  // NOTE: a destroyed positioner hears no more resizes
}

TEST_F(PresentationUtilitiesTest, RandomObjectEnablerShowsExactlyOneObjectEachTimeItIsEnabled) {
    engine::Random::InitState(7);
    auto* root = engine::GameObject::Create("Dressing");
    // Kept inactive while the list is filled in, so the first pass of the loop is the first
    // enabling with objects to choose from.
    root->SetActive(false);
    auto* enabler = root->AddComponent<RandomObjectEnabler>();
    std::vector<engine::GameObject*> objects;
    for (const char* name : {"Lamp", "Bench", "Bin"}) {
        objects.push_back(engine::GameObject::Create(name, &root->transform()));
    }
    Configure(*enabler, *root, R"({"randomObjects": ["Lamp", "Bench", "Bin"]})");

    std::set<std::string> chosen;
    for (int i = 0; i < 30; ++i) {
        root->SetActive(true);
        int active = 0;
        // Counting the active objects checks both halves of the work: the picked one is on, and
        // the ones from earlier picks are off again.
        for (auto* o : objects) {
            if (o->activeSelf()) {
                ++active;
                chosen.insert(o->name());
            }
        }
        ASSERT_EQ(active, 1) << "enable " << i;
        root->SetActive(false);
    }
    EXPECT_EQ(chosen.size(), 3u) << "enabling again may pick another object";

    // A single object is always the one.
    enabler->randomObjects.resize(1);
    // Switched off by hand, so the check below passes only if the enabler itself switches it on.
    objects[0]->SetActive(false);
    for (int i = 0; i < 5; ++i) {
        root->SetActive(true);
        EXPECT_TRUE(objects[0]->activeSelf());
        root->SetActive(false);
    }
}

TEST_F(PresentationUtilitiesTest, ResetPositionOnDisableRestoresOnlyTheTickedAxes) {
    struct Case {
        const char* config;
        engine::Vector3 expected;  // after moving to (5, 9, 7) and disabling
    };
    const Case cases[] = {
        {R"({})", {1, 2, 3}},
        {R"({"x": false, "z": false})", {5, 2, 7}},
        {R"({"y": false})", {1, 9, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        auto* object = engine::GameObject::Create("Coin");
        object->transform().SetLocalPosition({1, 2, 3});
        Configure(*object->AddComponent<ResetPositionOnDisable>(), *object, c.config);
        // The frame comes before the move so that the place on record is (1, 2, 3) and not (5, 9,
        // 7).
        Frames(1);
        object->transform().SetLocalPosition({5, 9, 7});
        object->SetActive(false);
        // A ticked axis returns to its recorded value and an unticked one keeps the moved value:
        // with x and z off, (5, 9, 7) becomes (5, 2, 7). The empty config shows that all three
        // axes are ticked by default.
        EXPECT_EQ(object->transform().localPosition(), c.expected);
    }

    // In the world: the recorded world position comes back even when the parent has moved.
    auto* parent = engine::GameObject::Create("Segment");
    parent->transform().SetPosition({10, 0, 0});
    auto* child = engine::GameObject::Create("Pickup", &parent->transform());
    child->transform().SetLocalPosition({0, 1, 0});
    Configure(*child->AddComponent<ResetPositionOnDisable>(), *child, R"({"local": false})");
    Frames(1);
    // The child was recorded at (10, 0, 0) + (0, 1, 0) = (10, 1, 0). Restoring its local position
    // under the moved parent would give (0, 1, -20), so the expected value tells the two modes
    // apart.
    parent->transform().SetPosition({0, 0, -20});
    child->SetActive(false);
    EXPECT_EQ(child->transform().position(), engine::Vector3(10, 1, 0));
}

TEST_F(PresentationUtilitiesTest, ShowOnPlatformsKeepsTheObjectOnlyOnTickedTargets) {
    using P = engine::RuntimePlatform;
    struct Case {
        bool iphone, android;
        P target;
        bool shows;
    };
    const Case cases[] = {
        {false, false, P::IPhone, false}, {false, false, P::Android, false}, {true, false, P::IPhone, true},
        {true, false, P::Android, false}, {false, true, P::Android, true},   {false, true, P::IPhone, false},
        {true, true, P::Desktop, false},
    };
    auto* holder = engine::GameObject::Create("Holder");
    // ShowsOn is asked directly with a target passed in, so one build can check them all; the
    // inactive holder keeps the component from acting on its own object meanwhile.
    holder->SetActive(false);
    auto& show = *holder->AddComponent<ShowOnPlatforms>();
    for (const Case& c : cases) {
        show.showOnIPhone = c.iphone;
        show.showOnAndroid = c.android;
        EXPECT_EQ(show.ShowsOn(c.target), c.shows)
            << c.iphone << c.android << " on " << static_cast<int>(c.target);
    }

    // Both flags clear hide the object on whatever this build targets.
    auto* object = engine::GameObject::Create("RateButton");
    object->AddComponent<ShowOnPlatforms>();
    EXPECT_TRUE(object->activeSelf());
    // Adding the component leaves the object active; it is hidden in the course of the first
    // frame.
    Frames(1);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(PresentationUtilitiesTest, DisableOnQualityDropsTheShadowOnlyAtTheLowestLevel) {
    for (const int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        // The level is set before the object exists, so the component finds it in place when it
        // first runs.
        engine::QualitySettings::SetQualityLevel(level);
        auto* object = engine::GameObject::Create("Runner");
        auto* shadow = object->AddComponent<engine::BlobShadow>();
        object->AddComponent<DisableOnQuality>();
        Frames(1);
        EXPECT_EQ(shadow->enabled(), level != 0);
    }
}

TEST_F(PresentationUtilitiesTest, FPSDisplayAveragesTheRealRateAndHoldsWhilePaused) {
    engine::Screen::Set({540, 960, 0.0f});
    FPSDisplay::SetShown(true);
    auto* display = engine::GameObject::Create("FPS")->AddComponent<FPSDisplay>();
    Frames(1);
    EXPECT_NEAR(display->fps(), 60.0f, 1e-3f) << "the first frame already has a value";
    EXPECT_EQ(display->text(), "60.00\n");

    const auto labels = engine::GUI::labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "60.00\n");
    EXPECT_EQ(labels[0].rect, engine::Rect(0, 0, 540, 19));
    EXPECT_FLOAT_EQ(labels[0].style.fontSize, 14.0f);
    EXPECT_EQ(labels[0].style.color, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(labels[0].style.alignment, engine::TextAlignment::UpperLeft);

    // Half a second of 30 fps frames: the next value averages the interval's frames.
    Frames(14, 1.0f / 30.0f);
    EXPECT_NEAR(display->fps(), 60.0f, 1e-3f) << "holds within the interval";
    // The 14 frames before took 14 / 30 = 0.47 s, short of the half-second interval; two more make
    // 0.53 s, which completes it and brings in the new average.
    Frames(2, 1.0f / 30.0f);
    EXPECT_NEAR(display->fps(), 30.0f, 1e-2f);

    // Paused: game time stands still, so the shown value holds however long real time runs.
    engine::Time::SetTimeScale(0.0f);
    // Ten seconds of real time pass here. Were the interval measured in real time, the value would
    // fall to 20.
    Frames(200, 1.0f / 20.0f);
    EXPECT_NEAR(display->fps(), 30.0f, 1e-2f);
    EXPECT_EQ(display->text(), "30.00\n");
    engine::Time::SetTimeScale(1.0f);
    // One second at 20 fps is two intervals long, so an average that still mixes in earlier 30 fps
    // frames has been replaced by the time of the check.
    Frames(20, 1.0f / 20.0f);
    EXPECT_NEAR(display->fps(), 20.0f, 1e-2f);
}

TEST_F(PresentationUtilitiesTest, TheOverlayIsDrawnOnlyOnceTheDeveloperKeyOrFlagShowsIt) {
    engine::Screen::Set({540, 960, 0.0f});
    auto* input = app->AddSystem<engine::InputSystem>(engine::SystemOrder::Input).headless();
    engine::GameObject::Create("FPS")->AddComponent<FPSDisplay>();
    Frames(1);
    EXPECT_TRUE(engine::GUI::labels().empty()) << "hidden unless asked for";
    input->InjectKey(FPSDisplay::kToggleKey, true);
    Frames(1);
    // Press and release together flip the flag once; reacting to both would leave the overlay
    // hidden. The release also makes the later injection a new press.
    input->InjectKey(FPSDisplay::kToggleKey, false);
    Frames(1);
    EXPECT_TRUE(FPSDisplay::Shown());
    EXPECT_EQ(engine::GUI::labels().size(), 1u);
    input->InjectKey(FPSDisplay::kToggleKey, true);
    Frames(1);
    EXPECT_FALSE(FPSDisplay::Shown()) << "the key toggles it off again";
    EXPECT_TRUE(engine::GUI::labels().empty());
}

TEST_F(PresentationUtilitiesTest, ShakeAnimationReturnsToItsScaleAfterEveryShake) {
    auto* object = engine::GameObject::Create("NewBadge");
    const engine::Vector3 start{2, 2, 2};
    object->transform().SetLocalScale(start);
    object->AddComponent<ShakeAnimation>();

    // Three-second cycles: a one-second shake, then two seconds of rest.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        bool moved = false;
        // One pass steps 55 + 10 + 100 + 15 = 180 frames, three seconds at 60 per second, so the
        // second pass starts in step with the next cycle. Changing one of these counts shifts the
        // windows of the second pass.
        for (int frame = 0; frame < 55; ++frame) {
            Frames(1);
            // The flag latches because a shake swings through the start scale, where a single
            // sample could show no movement.
            moved = moved || glm::distance(object->transform().localScale(), start) > 0.05f;
        }
        EXPECT_TRUE(moved) << "shakes during the first second";
        Frames(10);  // past the end of the shake
        for (int frame = 0; frame < 100; ++frame) {
            // Compared with the scale set at the start, not with the one before this shake, so a
            // small error that adds up from cycle to cycle would show.
            ASSERT_LT(glm::distance(object->transform().localScale(), start), 1e-4f) << "rest frame " << frame;
            Frames(1);
        }
        Frames(15);  // to the next cycle's start
    }

    auto* tweens = engine::TweenManager::Instance();
    // The repeating sequence counts as one active tween, however many cycles it has run.
    EXPECT_EQ(tweens->ActiveCount(), 1);
    engine::Object::Destroy(object);
    // Destroy does not take the object away at once, so frames have to run before the count can
    // drop.
    Frames(2);
    EXPECT_EQ(tweens->ActiveCount(), 0) << "the endless sequence dies with its object";
}

TEST_F(PresentationUtilitiesTest, TheOverlayAndAShakeRunWithoutAllocatingOnceSteady) {
    engine::Screen::Set({540, 960, 0.0f});
    FPSDisplay::SetShown(true);
    engine::GameObject::Create("FPS")->AddComponent<FPSDisplay>();
    engine::GameObject::Create("NewBadge")->AddComponent<ShakeAnimation>();
    // 200 frames are about 3.3 s, which takes the shake through a full cycle and into the next one
    // and the overlay through several new values.
    Frames(200);  // warm-up: every buffer at its size, a few cycles of the shake
    const AllocationCounter allocations;
    // 400 frames are about 6.7 s: two whole shake cycles and some thirteen overlay intervals, so
    // the repeated work of both falls inside the count.
    Frames(400);
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST_F(PresentationUtilitiesTest, DestroyableRemovesItsObjectFromAnAnimationEvent) {
    auto* object = engine::GameObject::Create("ScoreStinger");
    auto* destroyable = object->AddComponent<Destroyable>();
    // The method is looked up by its registered names, so renaming either one in the registry
    // fails here.
    const auto* method = engine::TypeRegistry::Instance().Find("Destroyable")->FindMethod("DestroyObject");
    ASSERT_NE(method, nullptr);
    method->call(static_cast<engine::Component*>(destroyable), engine::EventArg{});
    // The reference turns empty once the object is destroyed, where the raw pointer would dangle.
    // Being taken after the call and still set, it also shows that the removal is deferred.
    const engine::Ref<engine::GameObject> ref = object;
    EXPECT_TRUE(ref) << "removed at the end of the frame";
    Frames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
