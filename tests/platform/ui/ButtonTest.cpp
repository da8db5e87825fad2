/*
 * Drives UI buttons with synthetic pointers and checks which ones fire. The fixture builds two
 * buttons whose listeners append the button's name to one shared list, so a test injects presses
 * and releases, steps a frame and compares that list. Further tests cover tint and sprite changes,
 * locking, destruction in mid-press, bindings read from JSON and touches arriving through the
 * input system. Pointer events are followed by a frame before results are read, while state
 * setters are checked at once.
 */
#include "UIScene.h"

#include "platform/input/HeadlessInput.h"
#include "platform/input/InputSystem.h"
#include "platform/object/TypeRegistry.h"

#include <functional>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records the order of calls reaching it from configured bindings.
class ClickLog : public Component {
    LANES_COMPONENT(ClickLog)
public:
    // Not owned, and null until a test points it at its own vector. The handler dereferences it
    // unguarded, so set it before anything can invoke the binding.
    std::vector<std::string>* calls = nullptr;
    void OnPlayPressed() { calls->push_back("bound"); }
};

// Play at the left of the centre row, Settings at the right, on a 1080×1920 canvas.
class ButtonTest : public engine::testing::UIScene {
protected:
    void SetUp() override {
        UIScene::SetUp();
        Canvas* canvas = MakeCanvas("Canvas");
        play = MakeButton("Play", *canvas, {-200, 0});
        settings = MakeButton("Settings", *canvas, {200, 0});
        // Both listeners append to the same list, so its contents show which button fired, how
        // often and in what order.
        for (Button* b : {play, settings}) {
            connections.push_back(b->onClick.AddListener([this, b] { clicks.push_back(b->name()); }));
        }
    }

    Button* MakeButton(const char* name, Canvas& canvas, Vector2 position) {
        // Position is an offset from the canvas middle, (540, 960). Play at -200 with size 300×120
        // therefore covers x 190 to 490 and y 900 to 1020.
        Image* image = MakeImage(name, canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {300, 120}});
        return image->gameObject().AddComponent<Button>();
    }

    void Press(Vector2 p, int id = 0) { ui->InjectPointer({id, p, PointerPhase::Down}); }
    void Release(Vector2 p, int id = 0) { ui->InjectPointer({id, p, PointerPhase::Up}); }

    // Canvas middle plus each button's offset: 540 - 200 = 340 and 540 + 200 = 740. The third
    // point lies far from the centre row, so it hits neither button. Move these together with the
    // offsets in SetUp.
    const Vector2 kPlay{340, 960};
    const Vector2 kSettings{740, 960};
    const Vector2 kNowhere{540, 200};
    Button* play = nullptr;
    Button* settings = nullptr;
    std::vector<std::string> clicks;
    // Declared after the click list, so it is destroyed before it.
    std::vector<Connection> connections;
};

}  // namespace

TEST_F(ButtonTest, APressThenReleaseOnTheSameButtonClicksIt) {
    struct Case {
        const char* what;
        Vector2 press;
        Vector2 release;
        std::vector<std::string> clicks;
    };
    // A click needs both ends on one button, though not on one point: the first case lets go at
    // (440, 1000), still inside Play's rectangle.
    const Case cases[] = {
        {"same button", kPlay, kPlay + Vector2(100, 40), {"Play"}},
        {"released on another button", kPlay, kSettings, {}},
        {"released on nothing", kPlay, kNowhere, {}},
        {"pressed on nothing, released on a button", kNowhere, kSettings, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        Press(c.press);
        Frame();
        Release(c.release);
        Frame();
        EXPECT_EQ(clicks, c.clicks);
        // The pressed state has to end on release even when the finger is let go elsewhere and no
        // click results.
        EXPECT_FALSE(play->isPressed());
    }
    // The list needs no clearing here, because the last case left it empty.
    ui->Tap(kSettings);
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Settings"})) << "a tap is a press and release in one frame";
}

TEST_F(ButtonTest, PressedLookAndFingersAreTrackedApart) {
    // Different pointer ids hold the two buttons at once, so ending one must not disturb the
    // other.
    Press(kPlay, 1);
    Press(kSettings, 2);
    Frame();
    EXPECT_TRUE(play->isPressed());
    EXPECT_EQ(play->targetGraphic()->stateTint(), play->colors().pressedColor);
    // The cancel lands on Play itself, where an ordinary release would have clicked; only Settings
    // may appear in the list.
    ui->InjectPointer({1, kPlay, PointerPhase::Cancel});  // the system took the touch away
    Release(kSettings, 2);
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Settings"}));
    EXPECT_EQ(play->targetGraphic()->stateTint(), play->colors().normalColor);
}

TEST_F(ButtonTest, APressedButtonShowsItsPressedPictureUntilLetGo) {
    auto face = std::make_shared<Sprite>("Face", Vector2(256, 96));
    auto pushed = std::make_shared<Sprite>("Pushed", Vector2(256, 96));
    // The sprite accessors are needed, hence the cast; the assert stops the test before a null
    // image is used.
    auto* image = dynamic_cast<Image*>(play->targetGraphic());
    ASSERT_NE(image, nullptr);
    image->SetSprite(face);
    play->SetPressedSprite(pushed);
    Press(kPlay, 1);
    Frame();
    EXPECT_EQ(image->sprite(), pushed);
    Release(kPlay, 1);
    Frame();
    EXPECT_EQ(image->sprite(), face) << "let go: its own picture again";
    // Held when the button goes away or hands its look to another graphic: the face comes back.
    Press(kPlay, 1);
    Frame();
    // No frame is stepped before the check, so disabling must put the face back immediately.
    play->SetEnabled(false);
    EXPECT_EQ(image->sprite(), face);
    play->SetEnabled(true);
    // Pointer 1 was never released, so the second hold uses a fresh id.
    Press(kPlay, 2);
    Frame();
    Image* other = MakeImage("Other", *MakeCanvas("Second"), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    play->SetTargetGraphic(other);
    EXPECT_EQ(image->sprite(), face);
}

TEST_F(ButtonTest, NothingClicksWhileNotInteractable) {
    struct Case {
        const char* what;
        std::function<void()> lock;
        std::function<void()> unlock;
    };
    // Filled in by the canvas group case's lock and read again by its unlock, so that lock must
    // run first.
    CanvasGroup* group = nullptr;
    const Case cases[] = {
        {"own flag", [&] { play->SetInteractable(false); }, [&] { play->SetInteractable(true); }},
        {"canvas group",
         [&] {
             group = play->gameObject().AddComponent<CanvasGroup>();
             group->SetInteractable(false);
         },
         [&] { group->SetInteractable(true); }},
        {"locked between press and release", nullptr, [&] { play->SetInteractable(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        // An empty lock marks the case that is locked only after the press, further down.
        if (c.lock) {
            c.lock();
            EXPECT_EQ(play->targetGraphic()->stateTint(), play->colors().disabledColor);
        }
        Press(kPlay);
        Frame();
        if (!c.lock) play->SetInteractable(false);
        Release(kPlay);
        Frame();
        // A direct call must stay silent too, not just the pointer route.
        play->Click();
        EXPECT_TRUE(clicks.empty());
        // Restores the button for the next case, since all cases share it.
        c.unlock();
        EXPECT_EQ(play->targetGraphic()->stateTint(), play->colors().normalColor);
    }
}

TEST_F(ButtonTest, ConfiguredCallsRunBeforeCodeListeners) {
    TypeRegistry::Instance().Register<ClickLog>().Method("OnPlayPressed", &ClickLog::OnPlayPressed);
    auto* log = play->gameObject().AddComponent<ClickLog>();
    std::vector<std::string> calls;
    log->calls = &calls;
    // Added before the bindings are read, yet expected to run second: the order depends on the
    // kind of call, not on when it was added.
    Connection c = play->onClick.AddListener([&] { calls.push_back("code"); });
    FieldContext ctx("prefabs/StartScreen.json");
    ctx.SetRoot(&play->gameObject());
    const int errors = TypeRegistry::ReadFields(
        *play, Json::parse(R"({"onClick": [{"target": "", "component": "ClickLog", "method": "OnPlayPressed"}],
                                "interactable": true, "colors": {"pressedColor": "#808080"}})"),
        ctx, "Play.Button");
    // Both the read and the deferred step report error counts, so the sum is zero only if neither
    // failed.
    EXPECT_EQ(errors + ctx.ResolveDeferred(), 0);
    // Hex 80 is 128, giving 128/255 per channel, and alpha is 1 when the string omits it.
    EXPECT_EQ(play->colors().pressedColor, Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));

    ui->Tap(kPlay);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"bound", "code"}));
}

TEST_F(ButtonTest, ChildLabelsPassThePressToTheirButton) {
    // Stretched over the whole button, so the caption is what a raycast at Play's centre meets
    // first.
    MakeElement("Caption", play->gameObject().transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
        ->AddComponent<TextLabel>()
        ->SetText("Play");
    EXPECT_STREQ(ui->Raycast(kPlay)->gameObject().name().c_str(), "Caption");
    EXPECT_EQ(ui->ButtonAt(kPlay), play);
    ui->Tap(kPlay);
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

TEST_F(ButtonTest, ADestroyedButtonBetweenPressAndReleaseIsForgotten) {
    Press(kPlay);
    Frame();
    Object::Destroy(&play->gameObject());
    Frame();
    Release(kPlay);
    Frame();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonTest, TouchesFromTheInputModuleClick) {
    auto& input = engine.AddSystem<InputSystem>(SystemOrder::Input);
    // Settings' centre (740, 960) becomes (370, 480) on this screen, hence the halved points
    // below.
    ui->SetScreenSize({540, 960});  // the headless screen: half the reference, scale 0.5
    input.headless()->QueueTap(0, kSettings * 0.5f);
    engine.StepFrames(3, 1.0f / 60);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Settings"}));

    clicks.clear();
    input.headless()->QueueSwipe(0, kSettings * 0.5f, kPlay * 0.5f, 4);
    engine.StepFrames(8, 1.0f / 60);
    EXPECT_TRUE(clicks.empty()) << "a drag from one button to another clicks neither";
}

TEST_F(ButtonTest, AButtonsScreenPointIsWhereATapClicksIt) {
    // The last size has another aspect ratio: 720/1080 is about 0.67 but 960/1920 is 0.5, so width
    // and height no longer agree on one scale.
    for (const Vector2 screen : {Vector2(1080, 1920), Vector2(540, 960), Vector2(720, 960)}) {
        SCOPED_TRACE(screen.x);
        ui->SetScreenSize(screen);
        Frame();
        clicks.clear();
        const auto point = ui->ScreenPointOf(*settings->gameObject().GetComponent<RectTransform>());
        ASSERT_TRUE(point.has_value());
        EXPECT_EQ(ui->ButtonAt(*point), settings);
        ui->Tap(*point);
        Frame();
        EXPECT_EQ(clicks, (std::vector<std::string>{"Settings"}));
    }
    GameObject* loose = GameObject::Create("Loose");
    EXPECT_FALSE(ui->ScreenPointOf(*loose->AddComponent<RectTransform>()).has_value()) << "under no canvas";
}

TEST_F(ButtonTest, TheTappableButtonCallingAMethodIsOnlyOneAFingerCanReach) {
    TypeRegistry::Instance().Register<ClickLog>().Method("OnPlayPressed", &ClickLog::OnPlayPressed);
    auto* log = play->gameObject().AddComponent<ClickLog>();
    std::vector<std::string> calls;
    log->calls = &calls;
    ASSERT_TRUE(play->onClick.AddBinding(*log, "OnPlayPressed"));
    EXPECT_EQ(ui->TappableButtonCalling("OnPlayPressed"), play);
    EXPECT_EQ(ui->TappableButtonCalling("OnSettingsPressed"), nullptr) << "no button calls it";

    // Each obstacle is removed before the next is added, so every null result has a single cause.
    play->SetInteractable(false);
    EXPECT_EQ(ui->TappableButtonCalling("OnPlayPressed"), nullptr) << "greyed out";
    play->SetInteractable(true);
    // Another screen's panel over the button takes the finger.
    Canvas* popup = MakeCanvas("Popup");
    popup->SetSortingOrder(10);
    MakeImage("Panel", *popup, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    EXPECT_EQ(ui->TappableButtonCalling("OnPlayPressed"), nullptr) << "covered";
    popup->gameObject().SetActive(false);
    EXPECT_EQ(ui->TappableButtonCalling("OnPlayPressed"), play);
}
