/*
 * Drives a screen manager through show, hide, cover and restore, and compares its stack, the
 * active flags of the screens and their hook counters after chosen numbers of frames. Showing
 * covers the screen below at once, while restoring a covered screen waits for the end of the
 * frame, so many tests check the state both before and after a Frame() call. Further tests cover
 * loading from prefabs, lookup by class name, the back key, the time scale and steady-state
 * allocation. The last suite runs the animator state hooks on an object that is no screen.
 */
#include "support/AllocationCounter.h"
#include "ScreenTestSupport.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

using namespace screentest;
using engine::GameObject;

namespace {

class ScreenManagerTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The order of these calls is the load order, which decides which screen a lookup by a
        // shared base class returns. Only the popup gets the close animation; the other three hide
        // at once.
        menu = AddScreen<MenuScreen>("Menu");
        hud = AddScreen<HudScreen>("Hud");
        popup = AddScreen<PopupScreen>("Popup", true);
        confirm = AddScreen<ConfirmScreen>("Confirm");
        // Has to follow the AddScreen calls, because the manager collects its child screens when
        // it is made.
        MakeManager();
    }

    // Builds an expected stack from bottom to top, the order in which the manager keeps it, so
    // {menu, hud} means that hud is on top.
    std::vector<GameObject*> StackOf(std::initializer_list<const engine::Component*> screens) const {
        std::vector<GameObject*> out;
        for (const auto* s : screens) out.push_back(&s->gameObject());
        return out;
    }

    MenuScreen* menu = nullptr;
    HudScreen* hud = nullptr;
    PopupScreen* popup = nullptr;
    ConfirmScreen* confirm = nullptr;
};

TEST_F(ScreenManagerTest, LoadsChildrenThenTemplatesUnderTheManagerAllHidden) {
    // The template is registered before the UI prefab is instantiated, since the manager in that
    // prefab refers to it by this name.
    engine::Resources::Add<engine::Prefab>(
        "TestConfirmTemplate",
        engine::Prefab::FromJson("TestConfirmTemplate",
                                 nlohmann::json::parse(R"({"name": "Confirm", "position": [0, 5, 0],
                                     "components": [{"type": "ConfirmScreen"}]})")));
    // This prefab brings its own manager, so the count below covers two children and one template
    // and none of the fixture's four screens.
    const auto ui = engine::Prefab::FromJson("UI", nlohmann::json::parse(R"({"name": "UI", "position": [10, 0, 0],
        "components": [{"type": "ScreenManager", "screenTemplates": ["TestConfirmTemplate"]}],
        "children": [{"name": "Menu", "components": [{"type": "MenuScreen"}]},
                     {"name": "Hud", "components": [{"type": "HudScreen", "PauseTime": true}]}]})"));
    GameObject* root = engine::Instantiate(*ui);
    ASSERT_NE(root, nullptr);
    const auto& loaded = root->GetComponent<Vellicor::ScreenManager>()->loadedScreens();
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0]->name(), "Menu");
    EXPECT_EQ(loaded[1]->name(), "Hud");
    EXPECT_EQ(loaded[2]->name(), "Confirm(Clone)");
    for (const auto& screen : loaded) EXPECT_FALSE(screen->activeSelf()) << screen->name();
    EXPECT_EQ(loaded[2]->transform().parent(), &root->transform());
    // The root stands at x = 10. Keeping the world position while parenting would have made the
    // local position (-10, 5, 0); the prefab's (0, 5, 0) has to survive.
    EXPECT_EQ(loaded[2]->transform().localPosition(), engine::Vector3(0, 5, 0)) << "local placement kept";
    EXPECT_TRUE(loaded[1]->GetComponent<HudScreen>()->PauseTime);
    // Hud has PauseTime set, so running its enable hook during the load would have left the time
    // scale at 0.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "hiding at load runs no enable hook";
}

TEST_F(ScreenManagerTest, ShowCoversTheStackAndHideRestoresTheScreenBelowAtTheEndOfTheFrame) {
    menu->Show();
    hud->Show();
    EXPECT_FALSE(Active(menu));
    EXPECT_EQ(menu->hides, 1) << "covered while presented";
    EXPECT_EQ(Stack(), StackOf({menu, hud}));

    hud->Hide();
    EXPECT_FALSE(Active(hud));
    EXPECT_EQ(hud->hides, 2) << "from DidHide and again from the disable hook";
    EXPECT_FALSE(Active(menu)) << "restored only at the end of the frame";
    // The restore is handled inside this step. Until then no screen is active, although menu is
    // already the top of the stack again.
    Frame();
    EXPECT_TRUE(Active(menu));
    EXPECT_EQ(menu->shows, 1) << "a restore is not a Show";
    EXPECT_FALSE(menu->isBeingPresented());

    // A restored screen covered again hears no OnHide; its next Hide calls it once.
    popup->Show();
    EXPECT_EQ(menu->hides, 1);
    popup->Hide();
    // Popup has a close animation, so one frame is not enough here: menu comes back after the
    // close state has played, and 30 frames give it half a second.
    Frame(30);
    EXPECT_TRUE(Active(menu));
    menu->Hide();
    EXPECT_EQ(menu->hides, 2);
}

TEST_F(ScreenManagerTest, ShowingTheTopScreenAgainOnlyRunsOnShow) {
    menu->Show();
    hud->Show();
    // Hud already stands on top, so nothing is pushed and nothing is covered: its show count goes
    // to 2 while menu stays at one hide.
    hud->Show();
    EXPECT_EQ(Stack(), StackOf({menu, hud}));
    EXPECT_TRUE(Active(hud));
    EXPECT_EQ(hud->shows, 2);
    EXPECT_EQ(menu->hides, 1);
}

TEST_F(ScreenManagerTest, ShowingACoveredScreenActivatesItWhereItStands) {
    menu->Show();
    hud->Show();
    // Menu is in the stack but not on top. It becomes active in its old place, hud is not covered
    // by it, and both are up at the same time.
    menu->Show();
    EXPECT_TRUE(Active(menu));
    EXPECT_TRUE(Active(hud));
    EXPECT_EQ(menu->shows, 2);
    EXPECT_EQ(Stack(), StackOf({menu, hud}));
}

TEST_F(ScreenManagerTest, HideAndShowInOneFrameRestoresTheNewScreenInEitherOrder) {
    for (const bool hideFirst : {true, false}) {
        SCOPED_TRACE(hideFirst ? "hide, then show" : "show, then hide");
        menu->Show();
        // Turns off the popup's animated close, so that its hide finishes within the same frame as
        // the show of hud.
        popup->HideWithAnimation = false;
        popup->Show();
        // Taken as a baseline because the counters run on through both passes of the loop; a fixed
        // number would fit just one of them.
        const int menuEnables = menu->enables;
        // Posted work runs inside the next frame step, so both calls land before the restore at
        // the end of that same frame, in the order this pass asks for.
        engine.Post([&] {
            if (hideFirst) popup->Hide();
            hud->Show();
            if (!hideFirst) popup->Hide();
        });
        Frame();
        EXPECT_TRUE(Active(hud));
        EXPECT_FALSE(Active(menu));
        EXPECT_FALSE(Active(popup));
        EXPECT_EQ(Stack(), StackOf({menu, hud}));
        EXPECT_EQ(menu->enables, menuEnables) << "the screen beneath never came back, not even for a moment";
        // Empties the stack, so that the second pass starts from the same state as the first.
        hud->Hide();
        menu->Hide();
        Frame();
        EXPECT_TRUE(Stack().empty());
    }
}

TEST_F(ScreenManagerTest, ShowingWhileAnotherClosesLeavesBothUpUntilTheCloseEnds) {
    menu->Show();
    popup->Show();
    // Lets the popup stay up for a third of a second before its close begins.
    Frame(20);
    popup->Hide();
    EXPECT_TRUE(Active(popup)) << "the close state plays first";
    // The popup leaves the stack as soon as Hide is called, although its object stays active until
    // the close state ends.
    EXPECT_EQ(Stack(), StackOf({menu}));
    hud->Show();
    EXPECT_TRUE(Active(popup)) << "a closing screen is off the stack and is not covered";
    EXPECT_TRUE(Active(hud));
    EXPECT_FALSE(Active(menu));

    // Brackets the length of the close: still playing after 5 frames, over by 35 frames, which is
    // about 0.58 seconds.
    Frame(5);
    EXPECT_TRUE(Active(popup));
    Frame(30);
    EXPECT_FALSE(Active(popup));
    // One count from DidHide and one from the disable hook, as for a hide without animation.
    EXPECT_EQ(popup->hides, 2);
    EXPECT_TRUE(Active(hud)) << "the restore finds the new screen on top";
    EXPECT_FALSE(Active(menu));
    EXPECT_EQ(Stack(), StackOf({menu, hud}));
}

TEST_F(ScreenManagerTest, HidingAScreenThatIsNotOnTheStackStillHidesIt) {
    menu->Show();
    // Hud was loaded but not shown, so there is no stack entry to remove and the disable hook adds
    // no second count.
    hud->Hide();
    EXPECT_EQ(hud->hides, 1) << "only DidHide's call: it was never presented";
    Frame();
    EXPECT_EQ(Stack(), StackOf({menu}));
    EXPECT_TRUE(Active(menu));
    EXPECT_FALSE(Active(hud));
}

TEST_F(ScreenManagerTest, HidingTheLastScreenLeavesAnEmptyStack) {
    menu->Show();
    menu->Hide();
    Frame();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(Active(menu));
}

TEST_F(ScreenManagerTest, AnimatedHideOfACoveredScreenNeverPlaysItsClose) {
    popup->Show();
    hud->Show();
    EXPECT_EQ(popup->hides, 1);
    // Hud covers the popup, so its object is inactive and its animator cannot play the close. The
    // stack entry is removed at once all the same.
    popup->Hide();
    EXPECT_EQ(Stack(), StackOf({hud}));
    Frame(60);
    EXPECT_FALSE(Active(popup));
    EXPECT_EQ(popup->hides, 1) << "DidHide never ran";
    hud->Hide();
    Frame(60);
    // If the popup had kept its stack entry, hiding hud would have brought it back here.
    EXPECT_FALSE(Active(popup)) << "nothing left to restore";
    EXPECT_TRUE(Stack().empty());
}

TEST_F(ScreenManagerTest, PauseTimeScreenFreezesTimeExceptWhileCovered) {
    menu->PauseTime = true;
    menu->Show();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    hud->Show();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    hud->Hide();
    // Hud is gone but menu is not active again yet, so time still runs; it stops when the end of
    // the frame restores menu.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "restored";
    menu->Hide();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ScreenManagerTest, DelayedShowWaitsOnGameTime) {
    engine::Time::SetTimeScale(0.0f);
    manager->ShowScreenDelayed("HudScreen", 0.5f);
    // Two real seconds pass, four times the delay, and the wait makes no progress because scaled
    // time stands still.
    Frame(120);
    EXPECT_FALSE(Active(hud)) << "held back while the time scale is 0";
    engine::Time::SetTimeScale(1.0f);
    // The delay of 0.5 seconds is 30 frames. After 25 frames (about 0.42 seconds) the screen is
    // still down, and after 35 (about 0.58 seconds) it is up.
    Frame(25);
    EXPECT_FALSE(Active(hud));
    Frame(10);
    EXPECT_TRUE(Active(hud));
    EXPECT_EQ(Stack(), StackOf({hud}));

    engine::LogCapture log;
    // An unknown class is reported during the call itself: the log is checked without stepping a
    // frame, so the delay plays no part.
    manager->ShowScreenDelayed("SettingsScreen", 0.1f);
    EXPECT_TRUE(log.Contains("no loaded screen is a SettingsScreen"));
}

TEST_F(ScreenManagerTest, GetScreenMatchesTheClassOrAnyRegisteredBase) {
    ASSERT_EQ(manager->loadedScreens().size(), 4u);
    struct Case {
        const char* screenClass;
        const Vellicor::Screen* expected;
    };
    // The first match in load order wins. "CountingScreen" and "Screen" fit all four screens and
    // give menu; "PopupScreen" also fits confirm, which derives from it, but popup was loaded
    // earlier.
    const Case cases[] = {
        {"MenuScreen", menu}, {"PopupScreen", popup}, {"ConfirmScreen", confirm},
        {"CountingScreen", menu}, {"Screen", menu}, {"SettingsScreen", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(manager->GetScreen(c.screenClass), c.expected) << c.screenClass;
    EXPECT_EQ(manager->GetScreen<PopupScreen>(), popup);
    EXPECT_EQ(manager->GetScreen<ConfirmScreen>(), confirm);

    engine::LogCapture log;
    manager->ShowScreen("SettingsScreen");
    manager->HideScreen("SettingsScreen");
    EXPECT_TRUE(Stack().empty());
    // One message comes from the show and one from the hide; neither call touches the stack.
    EXPECT_EQ(log.CountContaining("no loaded screen is a SettingsScreen"), 2);
    manager->ShowScreen<ConfirmScreen>();
    EXPECT_EQ(Stack(), StackOf({confirm}));
}

TEST_F(ScreenManagerTest, BackKeyReachesOnlyTheTopScreen) {
    // Created before the working probe, so a search that included inactive objects would meet this
    // one first.
    GameObject* hidden = GameObject::Create("Hidden", &menu->transform());
    auto* hiddenProbe = hidden->AddComponent<BackProbe>();
    hidden->SetActive(false);
    auto* back = GameObject::Create("Back", &menu->transform())->AddComponent<BackProbe>();
    back->SetEnabled(false);  // a disabled handler still answers

    menu->Show();
    hud->Show();
    PressBackKey();
    EXPECT_EQ(back->triggers, 0) << "the top screen has no handler; the covered one is not asked";

    hud->Hide();
    // Menu has to be restored first: it becomes active at the end of this frame and can then
    // receive the key.
    Frame();
    PressBackKey();
    EXPECT_EQ(back->triggers, 1);
    EXPECT_EQ(hiddenProbe->triggers, 0) << "inactive objects are not searched";
}

TEST_F(ScreenManagerTest, WithoutAManagerAScreenCannotBeShown) {
    // The new screen is created outside the manager's object, so it stays active itself and fails
    // to show just because no manager is active.
    managerObject->SetActive(false);
    GameObject* loose = GameObject::Create("Loose");
    auto* screen = loose->AddComponent<MenuScreen>();
    engine::LogCapture log;
    screen->Show();
    EXPECT_FALSE(Active(screen));
    EXPECT_TRUE(log.Contains("no active ScreenManager"));
}

TEST_F(ScreenManagerTest, SteadyFramesWithScreensUpDoNotAllocate) {
    menu->Show();
    hud->Show();
    // Lets the work caused by the two Show calls settle before counting starts, so that the next
    // 30 frames measure the steady state alone.
    Frame(10);
    AllocationCounter counter;
    Frame(30);
    EXPECT_EQ(counter.Count(), 0u);
}

// The two state hooks on an object that is not a screen: both deactivate it once the state has played.
class StateHookTest : public ScreenFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(StateHookTest, DeactivatesTheAnimatedObjectWhenTheStateCompletes) {
    // The text goes through fmt, so doubled braces stand for literal ones, and the single pair
    // takes the name of the hook under test.
    const auto controller = engine::AnimatorController::FromText(
        fmt::format(R"({{"states": [{{"name": "Pop", "clip": {{"length": 0.5}}, "behaviours": ["{}"]}}]}})",
                    GetParam()),
        "tests/Pop");
    GameObject* effect = GameObject::Create("Effect");
    effect->AddComponent<engine::Animator>()->controller = controller;
    // The clip lasts 0.5 seconds, or 30 frames. At 27 frames (0.45 seconds) the object must still
    // be active, and at 32 (about 0.53 seconds) it must be off.
    Frame(27);
    EXPECT_TRUE(effect->activeSelf());
    Frame(5);
    EXPECT_FALSE(effect->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Hooks, StateHookTest,
                         ::testing::Values("ScreenHideListener", "DeactivateOnAnimationStateComplete"));

}  // namespace
