/*
 * Drives the UI controls and the parent gate through simulated taps and frames, then compares what
 * they show, play, open or log with what is expected. QuestionText, QuestionFor and LookOf read
 * the gate from outside, and ExpectConsistentQuestion combines them to prove that the question on
 * screen fits one button of the grid. Tests that send an action through the gate set a platform
 * override first, because the platform decides whether the action waits for an answer or runs at
 * once. Controls are configured before they are activated, since first activation is when they
 * pick up their state.
 */
#include "ControlsFixture.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <set>
#include <utility>

using namespace controlstest;
using engine::GameObject;
using engine::RuntimePlatform;
using Vellicor::ParentGateButton;
using Vellicor::ParentGateScreen;

namespace {

// Returns a reference to the label's live text, so a test that compares across a redraw has to
// copy it first.
const std::string& QuestionText(const ParentGateScreen& gate) { return gate._question.Get()->text(); }

// Builds the expected question with the colour in the first slot and the shape in the second. Both
// indices must be in range: -1 would turn into a huge size_t here.
std::string QuestionFor(const ParentGateScreen& gate, const ParentGateScreen::Pair& pair) {
    return engine::Format(ParentGateScreen::QUESTION_TEXT, gate._colorNames[static_cast<size_t>(pair.color)],
                          gate._shapeNames[static_cast<size_t>(pair.shape)]);
}

// What a grid button shows: the sprite of its shape layer, the sprite of its mask layer and the
// colour of its coloured layer.
struct Look {
    const engine::Sprite* shape = nullptr;
    const engine::Sprite* mask = nullptr;
    const engine::Sprite* colored = nullptr;
    engine::Color color;
};

Look LookOf(const ParentGateButton& button) {
    // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and this function
    // has to return a Look.
    EXPECT_EQ(button._shapeImages.size(), 3u) << button.name();
    Look look;
    // A short list has already failed the check above; returning the empty Look keeps the indexing
    // below in bounds.
    if (button._shapeImages.size() < 3) return look;
    look.shape = button._shapeImages[0].Get()->sprite().get();
    look.mask = button._shapeImages[1].Get()->sprite().get();
    look.colored = button._shapeImages[2].Get()->sprite().get();
    look.color = button._shapeImages[2].Get()->color();
    return look;
}

class ControlsTest : public ControlsFixture {
protected:
    // Opens the gate as a desktop build does, with an action that counts its runs and records
    // whether the gate was still up when it ran.
    void OpenGate() {
        // Desktop is one of the platforms where the gate waits for an answer; on Android the
        // action would run inside ShowForAction.
        engine::Application::SetPlatformOverride(RuntimePlatform::Desktop);
        gate->ShowForAction(
            [this] {
                ++actionRuns;
                gateUpDuringAction = gate->gameObject().activeSelf();
            },
            "Grown-ups only");
        Frame();
    }

    ParentGateButton& Button(int index) const { return *gate->buttons().at(static_cast<size_t>(index)).Get(); }
    // Steps to the next button and wraps round: with four buttons, answer 1 gives 2 and answer 3
    // gives 0. It needs at least two buttons, as with one it would return the answer itself.
    int WrongIndex() const { return (gate->correctIndex() + 1) % static_cast<int>(gate->buttons().size()); }

    // Every question: each button shows a distinct pair that its looks match, and exactly one
    // button — the correct one — answers the question text.
    void ExpectConsistentQuestion() const {
        const auto& pairs = gate->pairs();
        ASSERT_EQ(pairs.size(), gate->buttons().size());
        std::set<std::pair<int, int>> seen;
        int matches = 0;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const auto& p = pairs[i];
            // An unfilled button has shape -1, so the ranges are proved before the indices are
            // used on names, sprites and colours.
            ASSERT_GE(p.shape, 0);
            ASSERT_LT(p.shape, static_cast<int>(gate->_shapeNames.size()));
            ASSERT_GE(p.color, 0);
            ASSERT_LT(p.color, static_cast<int>(gate->_colorNames.size()));
            seen.insert({p.shape, p.color});
            const Look look = LookOf(Button(static_cast<int>(i)));
            EXPECT_EQ(look.shape, gate->_shapeImages[static_cast<size_t>(p.shape)].get()) << "button " << i;
            EXPECT_EQ(look.colored, look.shape) << "button " << i;
            EXPECT_EQ(look.mask, gate->_shapeMasks[static_cast<size_t>(p.shape)].get()) << "button " << i;
            EXPECT_EQ(look.color, gate->_colors[static_cast<size_t>(p.color)]) << "button " << i;
            // Matching is by text, not by index, so two buttons that both fit the wording would be
            // counted as two and fail below.
            if (QuestionFor(*gate, p) == QuestionText(*gate)) {
                ++matches;
                EXPECT_EQ(static_cast<int>(i), gate->correctIndex());
            }
        }
        EXPECT_EQ(seen.size(), pairs.size()) << "a (shape, colour) pair shown twice";
        EXPECT_EQ(matches, 1) << QuestionText(*gate);
    }

    int actionRuns = 0;
    // Starts true so that a check for false passes only if the action really ran and found the
    // gate hidden.
    bool gateUpDuringAction = true;
};

TEST_F(ControlsTest, TogglesShowExactlyOneLookAfterEveryWriteAndClick) {
    auto* toggle = MakeControl<Vellicor::ToggleButton>("Toggle");
    GameObject* on = GameObject::Create("On", &toggle->transform());
    GameObject* off = GameObject::Create("Off", &toggle->transform());
    toggle->tickedObject = on;
    toggle->untickedObject = off;
    toggle->gameObject().SetActive(true);
    Frame();
    EXPECT_TRUE(toggle->ticked()) << "ticked at creation";
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf()) << "the configured state is shown when first active";

    // From ticked, these writes cover each transition: on to off, off to off, off to on, on to on,
    // then on to off again. A repeated write must leave the looks as they are.
    for (const bool value : {false, false, true, true, false}) {
        toggle->SetTicked(value);
        EXPECT_EQ(toggle->ticked(), value);
        EXPECT_EQ(on->activeSelf(), value);
        EXPECT_EQ(off->activeSelf(), !value);
    }
    // The last write left the toggle off, so the three clicks give on, off, on.
    for (int click = 0; click < 3; ++click) {
        const bool before = toggle->ticked();
        Tap(*toggle);
        EXPECT_EQ(toggle->ticked(), !before) << "click " << click;
        EXPECT_NE(on->activeSelf(), off->activeSelf()) << "click " << click;
        EXPECT_EQ(on->activeSelf(), toggle->ticked());
    }
}

TEST_F(ControlsTest, AClickPlaysItsSoundOnceOnTheEffectsSourceBesideBoundCallsAndNotWhileMuted) {
    auto* button = MakeControl<Vellicor::VellicButton>("Play");
    button->_clickSound = engine::Resources::Load<engine::AudioClip>("click");
    ASSERT_TRUE(button->_clickSound) << "assets/audio/click.wav";
    // A configured handler on the same button still runs beside the click sound.
    auto* bound = button->GetComponent<engine::Button>();
    ASSERT_TRUE(bound->onClick.AddBinding(*gate, "Show"));
    button->gameObject().SetActive(true);
    // A deliberately different pitch, so that the later check for 1 shows that the click resets
    // it.
    efx->pitch = 0.5f;

    Tap(*button);
    EXPECT_EQ(efx->voiceCount(), 1);
    EXPECT_FLOAT_EQ(efx->pitch, 1.0f);
    EXPECT_TRUE(gate->gameObject().activeSelf()) << "bound call ran too";

    efx->Stop();
    gate->Hide();
    Frame();
    sound->SetSoundMuted(true);
    Tap(*button);
    EXPECT_EQ(efx->voiceCount(), 0) << "silent while sound is muted";

    // Sound is back on, so the silence that follows can come only from the missing clip.
    sound->SetSoundMuted(false);
    button->_clickSound = nullptr;
    Tap(*button);
    EXPECT_EQ(efx->voiceCount(), 0) << "no sound configured, nothing plays";
}

TEST_F(ControlsTest, ATouchAreaDrawsNothingAndIsHitAnywhereInsideItsRectOnly) {
    auto* area = MakeControl<Vellicor::VellicButton>("Area", {200, -300});
    area->gameObject().SetActive(true);
    Frame();
    EXPECT_FALSE(area->DrawsContent());
    const engine::Vector2 centre = ScreenPointOf(area->gameObject());
    // 300×150 canvas units at a scale of 1 on a 1080×1920 screen.
    for (const engine::Vector2 offset : {engine::Vector2(0, 0), engine::Vector2(-149, -74), engine::Vector2(149, 74)}) {
        // Half the size is 150 by 75, so offsets of 149 and 74 lie one unit inside two opposite
        // corners.
        EXPECT_EQ(ui->Raycast(centre + offset), area) << offset.x << "," << offset.y;
    }
    // One unit outside in width (151 against 150) and in height (76 against 75). Something else
    // may be hit there, so the test only rules out this area.
    for (const engine::Vector2 offset : {engine::Vector2(-151, 0), engine::Vector2(0, 76)}) {
        EXPECT_NE(ui->Raycast(centre + offset), area) << offset.x << "," << offset.y;
    }
}

TEST_F(ControlsTest, ALinkButtonOpensAtOnceOnAndroidAndThroughTheGateElsewhere) {
    // One platform per row: whether the gate stands in between, and which of the two configured
    // links must open. The desktop row expects the Android link.
    struct Case {
        RuntimePlatform platform;
        const char* what;
        bool gated;
        std::string link;
    };
    const Case cases[] = {
        {RuntimePlatform::Android, "Android", false, "https://lanes.example/android"},
        {RuntimePlatform::IPhone, "iPhone", true, "https://lanes.example/ios"},
        {RuntimePlatform::Desktop, "desktop tool", true, "https://lanes.example/android"},
    };
    auto* link = MakeControl<Vellicor::URLButton>("MoreGames", {0, -700});
    link->_iPhoneURL = "https://lanes.example/ios";
    link->_AndroidURL = "https://lanes.example/android";
    link->gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(link->parentGate(), gate) << "looked up when first active";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The button was activated before the loop and is reused, so the platform has to be read
        // at tap time and the override must come before the tap.
        engine::Application::SetPlatformOverride(c.platform);
        opened.clear();
        Tap(*link);
        if (!c.gated) {
            EXPECT_EQ(opened, std::vector<std::string>{c.link});
            EXPECT_FALSE(gate->gameObject().activeSelf());
            continue;
        }
        ASSERT_TRUE(gate->gameObject().activeSelf());
        EXPECT_TRUE(opened.empty()) << "nothing opens before the answer";
        EXPECT_EQ(gate->_message.Get()->text(), "You are about to leave the app");

        // Closing drops the action: reopening through close, then a right answer, opens once.
        engine::Button* close = ui->TappableButtonCalling("OnClosePressed");
        ASSERT_NE(close, nullptr) << "the gate's close button is reachable";
        EXPECT_EQ(&close->gameObject(), &GateObject("Panel/CloseButton"));
        Tap(*close);
        EXPECT_FALSE(gate->gameObject().activeSelf());
        // Several frames pass so that an action put off to a later frame would show up here.
        Frame(3);
        EXPECT_TRUE(opened.empty()) << "closing never opens the link";

        Tap(*link);
        ASSERT_TRUE(gate->gameObject().activeSelf());
        Tap(Button(gate->correctIndex()));
        EXPECT_FALSE(gate->gameObject().activeSelf());
        // Exactly one entry after two taps on the link: the request that was closed left nothing
        // behind.
        EXPECT_EQ(opened, std::vector<std::string>{c.link});
        Frame();
    }
}

TEST_F(ControlsTest, TheGateOnlyShowsOnIPhoneAndDesktopAndRunsTheActionAtOnceOnAndroid) {
    for (const auto& [platform, shown] : {std::pair{RuntimePlatform::Android, false},
                                         std::pair{RuntimePlatform::IPhone, true},
                                         std::pair{RuntimePlatform::Desktop, true}}) {
        engine::Application::SetPlatformOverride(platform);
        // Captured by reference and local to this pass, so the close below has to make the gate
        // drop the action before the counter goes away.
        int runs = 0;
        gate->ShowForAction([&runs] { ++runs; }, "Ask a grown-up");
        EXPECT_EQ(gate->gameObject().activeSelf(), shown);
        EXPECT_EQ(runs, shown ? 0 : 1);
        EXPECT_EQ(gate->_message.Get()->text(), "Ask a grown-up");
        // Also called on Android, where the gate is not up, so closing must do no harm then.
        gate->OnClosePressed();
        Frame();
        EXPECT_EQ(runs, shown ? 0 : 1) << "closing runs nothing";
    }
}

TEST_F(ControlsTest, EveryQuestionShowsFourDistinctPairsAndExactlyOneAnswer) {
    OpenGate();
    ASSERT_EQ(gate->buttons().size(), 4u) << "collected depth first from the prefab";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Button(i).index(), i);
        EXPECT_EQ(Button(i).parentGate(), gate);
    }
    ASSERT_GE(gate->_shapeNames.size(), 4u);
    ASSERT_GE(gate->_colorNames.size(), 4u);

    std::set<int> correctSeen;
    std::set<std::string> questions;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        gate->SeedQuestions(seed);
        // Show draws a new question, so the seed has to be set first; hiding beforehand makes it a
        // real reopening.
        gate->Hide();
        gate->Show();
        ExpectConsistentQuestion();
        // A failed ASSERT inside the helper leaves only the helper, not this test, so the loop has
        // to stop itself or one bad seed could be followed by hundreds of similar failures.
        if (::testing::Test::HasFailure()) break;
        correctSeen.insert(gate->correctIndex());
        questions.insert(QuestionText(*gate));
    }
    EXPECT_EQ(correctSeen.size(), 4u) << "every button is sometimes the answer";
    // Four shapes times four colours give 16 different texts; a further shape or colour in the
    // prefab would change this number.
    EXPECT_EQ(questions.size(), 16u) << "every shape and colour is sometimes asked";
}

TEST_F(ControlsTest, AWrongTapRedrawsTheGridAndARightTapHidesThenRunsTheAction) {
    gate->SeedQuestions(7);
    OpenGate();
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto before = gate->pairs();
        const std::string question = QuestionText(*gate);
        // Snapshot of the shared generator just before the tap, so a draw from it during the
        // redraw shows as a different state.
        const auto state = engine::Random::GetState();
        Tap(Button(WrongIndex()));
        EXPECT_TRUE(gate->gameObject().activeSelf()) << "no limit on attempts";
        EXPECT_EQ(actionRuns, 0);
        EXPECT_TRUE(engine::Random::GetState() == state) << "the gate draws from its own generator";
        // Position counts: the same pairs on other buttons is a changed grid. The three-iterator
        // std::equal relies on the new list being at least as long as the old one.
        const bool gridChanged = !std::equal(before.begin(), before.end(), gate->pairs().begin(),
                                             [](const auto& a, const auto& b) {
                                                 return a.shape == b.shape && a.color == b.color;
                                             });
        // A redraw may land on the same grid with another answer, so a change in either is enough.
        EXPECT_TRUE(gridChanged || QuestionText(*gate) != question);
        ExpectConsistentQuestion();
    }
    Tap(Button(gate->correctIndex()));
    EXPECT_EQ(actionRuns, 1);
    EXPECT_FALSE(gateUpDuringAction) << "hidden before the action runs";
    EXPECT_FALSE(gate->gameObject().activeSelf());
    Frame(2);
    EXPECT_EQ(actionRuns, 1);
}

TEST_F(ControlsTest, ANewRequestReplacesThePendingActionAndCloseDropsIt) {
    engine::Application::SetPlatformOverride(RuntimePlatform::IPhone);
    std::vector<std::string> runs;
    gate->ShowForAction([&runs] { runs.emplace_back("first"); }, "one");
    gate->ShowForAction([&runs] { runs.emplace_back("second"); }, "two");
    Frame();
    EXPECT_EQ(gate->_message.Get()->text(), "two");
    Tap(GateObject("Panel/CloseButton"));
    EXPECT_FALSE(gate->gameObject().activeSelf());
    // The close hid the buttons, so the handler is called directly with the right answer, the
    // press that would run a leftover action.
    gate->OnButtonPressed(gate->correctIndex());
    EXPECT_TRUE(runs.empty()) << "nothing pending after a close";

    gate->ShowForAction([&runs] { runs.emplace_back("third"); }, "three");
    Frame();
    gate->OnButtonPressed(gate->correctIndex());
    EXPECT_EQ(runs, std::vector<std::string>{"third"});
}

TEST_F(ControlsTest, MoreButtonsThanPairsIsReportedAndFillsWhatItCan) {
    // Four grid buttons, but one shape in two colours: two pairs only.
    gate->_shapeNames = {"circle"};
    gate->_colorNames = {"red", "green"};
    // One capture spans all twenty openings, which is what makes a count of 1 mean that the error
    // is not repeated.
    engine::LogCapture log;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        gate->SeedQuestions(seed);
        OpenGate();
        const auto& pairs = gate->pairs();
        ASSERT_EQ(pairs.size(), 4u);
        EXPECT_TRUE(pairs[0].shape == 0 && pairs[1].shape == 0);
        // With one shape, the two filled buttons can differ by colour alone, so their colours are
        // 0 and 1 in either order.
        EXPECT_NE(pairs[0].color, pairs[1].color);
        EXPECT_EQ(pairs[2].shape, -1) << "no pair left for the third button";
        EXPECT_LT(gate->correctIndex(), 2) << "the answer is always one of the filled buttons";
        EXPECT_EQ(QuestionText(*gate), QuestionFor(*gate, pairs[static_cast<size_t>(gate->correctIndex())]));
        gate->OnClosePressed();
        Frame();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "reported once";
    EXPECT_TRUE(log.Contains("ParentGateScreen(Clone)")) << "names the screen";
    EXPECT_TRUE(log.Contains("4 grid buttons but only 1 shapes x 2 colours"));
}

TEST_F(ControlsTest, TheDialogShowsItsTextAndItsCloseButtonHidesIt) {
    dialog->ShowText("Saved!");
    Frame();
    EXPECT_TRUE(dialog->gameObject().activeSelf());
    EXPECT_EQ(dialog->_text.Get()->text(), "Saved!");
    engine::Button* close = ui->TappableButtonCalling("OnClosePressed");
    ASSERT_NE(close, nullptr) << "the dialog's close button is reachable";
    // The gate's close button uses the same handler name, so the parent check shows that the
    // dialog's own button was found.
    EXPECT_TRUE(close->gameObject().transform().IsChildOf(dialog->transform()));
    Tap(*close);
    EXPECT_FALSE(dialog->gameObject().activeSelf());
}

// The shared generator of an interactive session used to start from 0, so the first question was
// the same on every launch; each gate now takes a seed of its own from the system.
TEST_F(ControlsTest, EveryGateAsksFromASeedOfItsOwn) {
    std::set<std::uint32_t> seeds;
    for (int i = 0; i < 8; ++i) seeds.insert(engine::Random::EntropySeed());
    EXPECT_GT(seeds.size(), 1u) << "the entropy source gives the same seed every time";

    // Puts the shared generator in a known state; the snapshot then shows whether opening the gate
    // moved it on.
    engine::Random::InitState(0);
    const auto shared = engine::Random::GetState();
    OpenGate();
    EXPECT_TRUE(engine::Random::GetState() == shared) << "asking a question draws nothing from the shared stream";
}

// With no way to open links the gate is not offered for nothing: the dialog says so instead; a
// link the system refuses after the gate is reported the same way.
TEST_F(ControlsTest, ALinkThatCannotOpenSaysSoInTheDialog) {
    engine::Application::SetPlatformOverride(RuntimePlatform::Desktop);
    auto* link = MakeControl<Vellicor::URLButton>("MoreGames", {0, -700});
    link->_AndroidURL = "https://lanes.example/android";
    link->gameObject().SetActive(true);
    Frame();

    // With no opener at all CanOpenURL is false, so the button can tell before it asks for an
    // answer.
    engine::Application::SetUrlOpener(nullptr);
    ASSERT_FALSE(engine::Application::CanOpenURL());
    Tap(*link);
    EXPECT_FALSE(gate->gameObject().activeSelf()) << "no gate for a link that cannot open";
    ASSERT_TRUE(dialog->gameObject().activeSelf());
    EXPECT_EQ(dialog->_text.Get()->text(), Vellicor::URLButton::CANNOT_OPEN_MESSAGE);
    // The dialog is put away so that its next appearance can come only from the refused link.
    dialog->OnClosePressed();
    Frame(2);

    // This opener exists, so CanOpenURL is true and the gate comes up; its false result is known
    // only once the answer is given and the link is tried.
    engine::Application::SetUrlOpener([](std::string_view) { return false; });
    ASSERT_TRUE(engine::Application::CanOpenURL());
    Tap(*link);
    ASSERT_TRUE(gate->gameObject().activeSelf());
    EXPECT_FALSE(dialog->gameObject().activeSelf());
    Tap(Button(gate->correctIndex()));
    EXPECT_FALSE(gate->gameObject().activeSelf());
    EXPECT_TRUE(dialog->gameObject().activeSelf()) << "a refused link is not passed off as opened";
}

}  // namespace
