// The challenge list: counters, completion looks, the world flip, rebuilding, the rank bar and the
// rank-up screen, mostly through the authored pane prefab.

#include "ChallengeTestSupport.h"

#include "challenges/ChallengeEntry.h"
#include "challenges/ChallengeRankProgressBar.h"
#include "challenges/ChallengeRankUnlockScreen.h"
#include "challenges/ChallengesPane.h"
#include "framework/ScreenManager.h"
#include "platform/audio/AudioModule.h"
#include "framework/TextProxy.h"
#include "platform/object/Layers.h"
#include "platform/object/Time.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UI.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using A = ChallengeAttribute;
using C = ChallengeContext;

// Stands in for the level-40 screen, which lives in another part of the game.
class UnlockLevel40Screen : public Vellicor::Screen {
    LANES_COMPONENT(UnlockLevel40Screen)
};

// Above 999, so the counters also show their thousands separator, as in "70/2,000". It is also far
// above the small counts used below, so a record is complete just where a test sets it to this
// value.
constexpr int kTarget = 2000;

// The text may hold {target}, which a record's description shows as the number. MultipleRuns lets
// an unfinished count survive the end of a run.
std::shared_ptr<const Challenge> Make(A attribute, int target, const char* text) {
    return std::make_shared<const Challenge>(text, C::MultipleRuns, attribute, target);
}

// Every group: jumps, coins and either distance or a placeholder, all with target 2,000.
std::vector<ChallengeRankGroup> Ladder(const char* world, int groups = 3, bool comingSoon = false) {
    // The groups of one ladder are alike. The world's name in front of the jump, coin and distance
    // texts is what tells two ladders apart, and the flip test reads it back to see which world
    // the list was built for.
    std::vector<ChallengeRankGroup> ladder;
    for (int r = 1; r <= groups; ++r) {
        const std::string prefix = std::string(world) + " ";
        ladder.push_back(ChallengeRankGroup{
            Make(A::Jump, kTarget, (prefix + "jump {target} times").c_str()),
            Make(A::CollectCoin, kTarget, (prefix + "collect {target} coins").c_str()),
            comingSoon ? Make(A::ComingSoon, kTarget, "Coming soon")
                       : Make(A::Distance, kTarget, (prefix + "run {target} m").c_str()),
            100});
    }
    return ladder;
}

// Puts a UI around the base fixture's manager: tweens, a UI system and a canvas for the authored
// prefabs. Tests set the records first and make the pane second, because the pane builds its list
// as soon as it is active. The log runs along and is judged in TearDown, so a warning fails a test
// whose own checks all passed.
class ChallengeListTest : public challengetest::ChallengeFixture {
protected:
    void SetUp() override {
        ChallengeFixture::SetUp();
        engine::RegisterUITypes();
        engine::RegisterAudioTypes();  // the screens' buttons carry their click sound
        engine::TypeRegistry::Instance().RegisterDerived<UnlockLevel40Screen, Vellicor::Screen>();
        engine.AddSystem<engine::TweenManager>(engine::SystemOrder::Tweens);
        // Kept, so that a test can turn a button into a screen point and tap it.
        ui = &engine.AddSystem<engine::UISystem>(engine::SystemOrder::UI);
        ui->SetScreenSize({1080, 1920});
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        // The same size as the screen set above, so the layout is tested at its reference size.
        canvas->AddComponent<engine::Canvas>()->SetReferenceResolution({1080, 1920});
        manager->SetLadders(Ladder("Glimmerton"), Ladder("Burrowby"));
        log.Clear();  // the base fixture's manager starts without authored ladders
    }
    void TearDown() override {
        // The authored prefabs, sprites and bindings all resolve: nothing here is worth a warning.
        for (const auto& entry : log.Entries()) {
            // Relies on the log levels being ordered by severity: a warning and an error both fail
            // here. It runs before the base TearDown, so messages from taking the fixture apart
            // are not counted.
            EXPECT_LT(entry.level, engine::LogLevel::Warning) << entry.text;
        }
        // The time scale is global and one test sets it to 0, so it is put back before another
        // test can inherit it.
        engine::Time::SetTimeScale(1.0f);
        ChallengeFixture::TearDown();
    }

    // The first world's records start at `previous` and have moved on to `progress` in this run.
    void SetRecords(std::array<int, 3> previous, std::array<int, 3> progress) {
        // The first number of each pair goes through the store, because loading sets a record's
        // previous progress along with its current one.
        engine::Prefs::Store().SetInt(SaveKeys::PREFS_CHALLENGE_PROGRESS_1, previous[0]);
        engine::Prefs::Store().SetInt(SaveKeys::PREFS_CHALLENGE_PROGRESS_2, previous[1]);
        engine::Prefs::Store().SetInt(SaveKeys::PREFS_CHALLENGE_PROGRESS_3, previous[2]);
        LoadFromStore();
        // Moves the current progress alone. With 10 stored and 70 set here, an entry starts at
        // "10/2,000" and counts up to "70/2,000".
        for (std::size_t i = 0; i < 3; ++i) manager->CurrentWorld().activeChallenges[i]->SetProgress(progress[i]);
    }

    // The authored pane on the canvas; being active it builds and animates its list at once.
    ChallengesPane* MakePane() {
        // Callers need their records in place before this call, since the list is built inside it.
        // A prefab that fails to load comes back as null, which callers assert on.
        engine::GameObject* go = engine::Instantiate(engine::Prefab::Load("ui/ChallengesPane"), &canvas->transform());
        EXPECT_NE(go, nullptr) << "prefabs/ui/ChallengesPane.json should load";
        return go ? go->GetComponent<ChallengesPane>() : nullptr;
    }

    static std::string Counter(const ChallengeEntry& entry) { return entry._progress->text(); }
    // Layer 0 is the background copy of the text and layer 1 the foreground copy. at() throws if
    // the prefab lacks a layer, where an index would read past the end.
    static engine::TextLabel& Layer(const ChallengeEntry& entry, std::size_t i) { return *entry._description->texts().at(i); }
    static float YawDegrees(const ChallengesPane& pane) {
        // The angle of the whole rotation, without a sign or an axis. It equals the yaw as long as
        // the pane turns about a single axis.
        return glm::degrees(glm::angle(pane.transform().localRotation()));
    }
    static void ExpectColor(const engine::Color& actual, const engine::Color& expected) {
        EXPECT_NEAR(actual.r, expected.r, 1e-4f);
        EXPECT_NEAR(actual.g, expected.g, 1e-4f);
        EXPECT_NEAR(actual.b, expected.b, 1e-4f);
        EXPECT_NEAR(actual.a, expected.a, 1e-4f);
    }
    // The completed look: both layers struck through, the completion icon, no badge.
    static void ExpectCompletedLook(const ChallengeEntry& entry) {
        // The fatal check below leaves this helper, not the test that called it; it keeps the name
        // lookup from using a null sprite.
        EXPECT_TRUE(Layer(entry, 0).strikethrough());
        EXPECT_TRUE(Layer(entry, 1).strikethrough());
        ASSERT_NE(entry._icon->sprite(), nullptr);
        EXPECT_EQ(entry._icon->sprite()->name(), "Challenge_Complete");
        EXPECT_FLOAT_EQ(entry._iconBG->alpha(), 0.0f);
        ExpectColor(Layer(entry, 0).color(), entry.ChallengeTextCompleteBackgroundColor());
        ExpectColor(Layer(entry, 1).color(), entry.ChallengeTextCompleteForegroundColor());
    }

    // As a member it is constructed before SetUp runs, so it also hears what the set-up logs.
    engine::LogCapture log;
    engine::UISystem* ui = nullptr;
    engine::GameObject* canvas = nullptr;
};

// The pane waits 1 s and then lets its entries count one at a time. The length of a count depends
// on how far the number has to go, within limits: the steps of 3 and 9 both take 0.15 s.
TEST_F(ChallengeListTest, CountersCountUpInTurnWithDurationsFromTheDistance) {
    SetRecords({10, 10, 10}, {70, 13, 19});
    ChallengesPane* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    const std::vector<ChallengeEntry*> entries = pane->Entries();
    ASSERT_EQ(entries.size(), 3u);

    struct Expected {
        const char* final;
        float start;  // after the pane's 1 s delay, one entry after another
        float end;
    };
    // The distances 60, 3 and 9 take 0.3, 0.15 and 0.15 s, and each entry starts where the one
    // before ended: 1.0 + 0.3 = 1.3, then + 0.15 = 1.45, then + 0.15 = 1.6.
    const Expected expected[] = {{"70/2,000", 1.0f, 1.3f}, {"13/2,000", 1.3f, 1.45f}, {"19/2,000", 1.45f, 1.6f}};
    // -1 stands for not seen yet. A counter that does not move keeps it and so fails the
    // comparison with its start time.
    float firstChange[3] = {-1, -1, -1};
    float reached[3] = {-1, -1, -1};
    for (ChallengeEntry* e : entries) EXPECT_EQ(Counter(*e), "10/2,000") << "starts at the previous progress";

    // 120 frames are 2 s, which leaves 0.4 s after the last count should have ended.
    for (int frame = 1; frame <= 120; ++frame) {
        Frame();
        const float t = static_cast<float>(frame) * kFrame;
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string text = Counter(*entries[i]);
            if (firstChange[i] < 0 && text != "10/2,000") firstChange[i] = t;
            if (reached[i] < 0 && text == expected[i].final) reached[i] = t;
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].final);
        EXPECT_EQ(Counter(*entries[i]), expected[i].final);
        // In-out sine leaves the whole number unchanged for a frame or two at the start.
        EXPECT_GT(firstChange[i], expected[i].start);
        // By half way even the shortest count must show: from 10 to 13 the value is then at 11.5,
        // so the text has left "10/2,000".
        EXPECT_LT(firstChange[i], expected[i].start + (expected[i].end - expected[i].start) / 2);
        // The text is sampled once a frame, so the end can be seen up to a frame late; the extra
        // half frame covers rounding in the summed time.
        EXPECT_NEAR(reached[i], expected[i].end, 1.5f * kFrame);
    }
}

// Starts one entry's count by hand. The nine frames it looks at lie well inside the pane's 1 s
// delay, so the pane's own sequence does not mix in.
TEST_F(ChallengeListTest, CounterShowsWholeNumbersOnAnInOutSineCurve) {
    SetRecords({10, 10, 10}, {70, 10, 10});
    ChallengesPane* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    ChallengeEntry& entry = *pane->Entries().at(0);
    // Straight to the count-up, without the pane's delay.
    entry.AnimateProgress();
    // After 1/18 of the 0.3 s the curve stands at about 0.008, which makes 10 + 60 * 0.008, or
    // roughly 10.5, and the whole number shown is still 10.
    Frame(); // 1/60 s: in-out sine has barely moved
    EXPECT_EQ(Counter(entry), "10/2,000");
    for (int i = 0; i < 8; ++i) Frame();  // 0.15 s, half way: 10 + 60 * 0.5
    // stoi stops at the slash, so "39/2,000" gives 39. Summed frame times can fall a hair short of
    // half way, which is why 39 is accepted beside 40.
    const int shown = std::stoi(Counter(entry));
    EXPECT_GE(shown, 39);
    EXPECT_LE(shown, 40);
}

TEST_F(ChallengeListTest, EarlierCompletionShowsAtOnceAndPlaceholdersHaveNoCounter) {
    // The ladders are replaced before the records are set, because stored progress is loaded into
    // the records of the ladder in force.
    manager->SetLadders(Ladder("Glimmerton", 3, true), Ladder("Burrowby"));
    SetRecords({kTarget, 5, 0}, {kTarget, 5, 0});
    ChallengesPane* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    const std::vector<ChallengeEntry*> entries = pane->Entries();
    ASSERT_EQ(entries.size(), 3u);

    // Complete since an earlier run: the finished look before any frame, and nothing animates.
    ExpectCompletedLook(*entries[0]);
    EXPECT_EQ(Counter(*entries[0]), "2,000/2,000");
    EXPECT_FALSE(entries[0]->NeedsAnimation());

    // Unchanged and incomplete: left as it is.
    EXPECT_FALSE(Layer(*entries[1], 0).strikethrough());
    EXPECT_EQ(entries[1]->_icon->sprite()->name(), "Challenge_IconCoins");
    EXPECT_EQ(Counter(*entries[1]), "5/2,000");

    // The placeholder: description and icon, no counter.
    EXPECT_EQ(entries[2]->_description->text(), "Coming soon");
    ASSERT_NE(entries[2]->_icon->sprite(), nullptr);
    EXPECT_EQ(entries[2]->_icon->sprite()->name(), "Challenge_IconQuestionMark");
    EXPECT_FALSE(entries[2]->_challengeProgressContainer->gameObject().activeSelf());
    EXPECT_TRUE(entries[1]->_challengeProgressContainer->gameObject().activeSelf());

    // 2.5 s is longer than the pane's delay and a count together, so an animation started by
    // mistake would have shown. The icon's scale is compared exactly because no tween should have
    // touched it.
    for (int i = 0; i < 150; ++i) Frame();
    EXPECT_EQ(entries[0]->_icon->transform().localScale(), engine::Vector3(1.0f));
    EXPECT_EQ(Counter(*entries[1]), "5/2,000");
}

TEST_F(ChallengeListTest, EndOfRunAnimationsPlayWhileTimeIsStopped) {
    SetRecords({10, 10, 10}, {kTarget, 10, 10});
    // Time is stopped before the pane is made, since making it already starts the animations. They
    // have to run on unscaled time to get anywhere.
    engine::Time::SetTimeScale(0.0f);
    ChallengesPane* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    ChallengeEntry& entry = *pane->Entries().at(0);
    // Completed in this run, so the finished look has to wait for the count, unlike a completion
    // from an earlier run.
    EXPECT_FALSE(Layer(entry, 0).strikethrough());

    float largestIconScale = 0.0f;
    for (int i = 0; i < 120; ++i) {  // 2 s: delay 1, count 0.3, completion 0.4
        Frame();
        largestIconScale = std::max(largestIconScale, entry._icon->transform().localScale().x);
    }
    EXPECT_EQ(Counter(entry), "2,000/2,000");
    ExpectCompletedLook(entry);
    // The peak is 3, but the scale is read once a frame and can miss the very top, so 2.5 is
    // enough.
    EXPECT_GT(largestIconScale, 2.5f) << "the icon swells to 3 before the completion icon settles";
    EXPECT_NEAR(entry._icon->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(entry._description->transform().localScale().x, 1.0f, 1e-3f) << "the punch returns";
    EXPECT_EQ(engine::Tweens::DefaultTimeMode(), engine::TimeMode::Scaled) << "the default comes back";
}

// A flip lasts 24 frames, and the list is rebuilt for the new world at frame 12, when the pane is
// edge on. A world change during a flip reuses the running tween: at frame 6 the old list is still
// there and is kept, at frame 18 it has been replaced and must be built again.
TEST_F(ChallengeListTest, AWorldChangeFlipsThePaneAndASecondOneTurnsItBack) {
    struct Case {
        const char* what;
        int framesBeforeSecondChange;  // -1: no second change
        const char* title;
    };
    const Case cases[] = {
        {"one change", -1, "Burrowby Park"},
        {"second change in the first half", 6, "Glimmerton"},
        {"second change after the list was rebuilt", 18, "Glimmerton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChallengesPane* pane = MakePane();
        ASSERT_NE(pane, nullptr);
        Frame();
        const ChallengeEntry* firstEntry = pane->Entries().at(0);

        manager->ToggleWorld();
        // A copy of the handle, so that the test can tell later whether the pane still uses the
        // same tween and whether it has ended.
        const engine::TweenHandle flip = pane->changeWorldTween();
        ASSERT_TRUE(flip.IsPlaying());
        if (c.framesBeforeSecondChange < 0) {
            for (int i = 0; i < 12; ++i) Frame();
            EXPECT_NEAR(YawDegrees(*pane), 90.0f, 1.0f) << "edge on at the half-way point";
            EXPECT_EQ(pane->_title->text(), "Burrowby Park");
        } else {
            for (int i = 0; i < c.framesBeforeSecondChange; ++i) Frame();
            manager->ToggleWorld();
            EXPECT_TRUE(pane->changeWorldTween() == flip) << "no second flip is started";
            EXPECT_TRUE(flip.IsPlaying());
        }
        // 40 frames leave room for the rest of the flip or for the whole way back.
        for (int i = 0; i < 40; ++i) Frame();
        EXPECT_FALSE(flip.IsActive());
        EXPECT_NEAR(YawDegrees(*pane), 0.0f, 0.5f);
        EXPECT_EQ(pane->_title->text(), c.title);
        // Eight letters are enough to tell the worlds apart: "Glimmert" or "Burrowby". The title
        // says "Burrowby Park" while the ladder texts start with "Burrowby", so a longer piece
        // would not match.
        const std::string firstWord = pane->Entries().at(0)->_description->text().substr(0, 8);
        EXPECT_EQ(firstWord, std::string(c.title).substr(0, 8));
        // Comparing pointers makes sense for the change at frame 6 alone; by frame 18 the first
        // entry belongs to another list.
        if (c.framesBeforeSecondChange >= 0 && c.framesBeforeSecondChange < 12) {
            EXPECT_EQ(pane->Entries().at(0), firstEntry) << "turned back before the list was rebuilt";
        }
        // The manager outlives the loop's pane, so the next case needs it back in the first world.
        // The flip this may start ends with the pane on the next line.
        if (manager->World() != ChallengeWorld::Glimmerton) manager->ToggleWorld();
        engine::Object::DestroyImmediate(&pane->gameObject());
    }
}

// While disabled the pane does not hear world changes, so it has to read the current world again
// when enabled or it would show the old one. It also has to listen again from then on, which the
// last toggle checks.
TEST_F(ChallengeListTest, ADisabledPaneIgnoresWorldChanges) {
    ChallengesPane* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    pane->gameObject().SetActive(false);
    manager->ToggleWorld();
    EXPECT_FALSE(pane->changeWorldTween().IsActive());
    pane->gameObject().SetActive(true);
    EXPECT_EQ(pane->_title->text(), "Burrowby Park") << "rebuilt on enable";
    manager->ToggleWorld();
    EXPECT_TRUE(pane->changeWorldTween().IsPlaying()) << "listening again";
}

TEST_F(ChallengeListTest, APaneSetToHideDuringTheTutorialHidesUntilItIsDone) {
    PlayerManager* profile = engine::GameObject::Create("Profile")->AddComponent<PlayerManager>();
    log.Clear();  // a profile without characters is enough here
    // The same profile serves both passes, and the flag is set before the pane is made.
    for (const bool tutorialComplete : {false, true}) {
        SCOPED_TRACE(tutorialComplete);
        profile->IsTutorialComplete = tutorialComplete;
        // Nested the way a screen holds the pane, with the flag set by an override.
        const auto holder = engine::Prefab::FromJson("PaneHolder", nlohmann::json::parse(R"({
            "name": "PaneHolder", "layer": "UI", "components": [{"type": "RectTransform"}],
            "children": [{"prefab": "ui/ChallengesPane", "name": "Pane",
                          "overrides": {"": {"components": {"ChallengesPane": {"hideDuringTutorial": true}}}}}]})"));
        ASSERT_NE(holder, nullptr);
        engine::GameObject* root = engine::Instantiate(*holder, &canvas->transform());
        ASSERT_NE(root, nullptr);
        engine::GameObject* go = &root->transform().Find("Pane")->gameObject();
        // The pane is given one frame before its active state is read.
        Frame();
        EXPECT_EQ(go->activeSelf(), tutorialComplete);
        engine::Object::DestroyImmediate(root);
    }
}

// Destroyed objects live until the end of the frame, so Reset has to take the old entries out of
// the list itself. Otherwise the list would hold six children until then.
TEST_F(ChallengeListTest, ResetLeavesExactlyTheNewEntriesPlacedOneUnderAnother) {
    ChallengesPane* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    // Ref turns null once its object is destroyed, which a plain pointer could not show.
    std::vector<engine::Ref<ChallengeEntry>> old;
    for (ChallengeEntry* e : pane->Entries()) old.emplace_back(e);
    ASSERT_EQ(old.size(), 3u);

    pane->Reset();
    const engine::Transform& list = pane->_challengeList->transform();
    ASSERT_EQ(list.childCount(), 3) << "old entries leave the list at once";
    const std::vector<ChallengeEntry*> entries = pane->Entries();
    const auto* templateRect = engine::RectTransform::Of(pane->_challengeEntryTemplate->gameObject());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (const auto& o : old) EXPECT_NE(entries[i], o.Get());
        // Entry i has to stand for slot i of the current world, so the challenge objects are
        // compared by address.
        EXPECT_EQ(&entries[i]->record()->challenge(), &manager->CurrentWorld().activeChallenges[i]->challenge());
        const auto* rect = engine::RectTransform::Of(entries[i]->gameObject());
        EXPECT_FLOAT_EQ(rect->anchoredPosition().x, templateRect->anchoredPosition().x);
        // The first entry sits exactly on the template, and the third lies two line spacings below
        // it.
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y,
                        templateRect->anchoredPosition().y - static_cast<float>(i) * pane->_lineSpacing);
        EXPECT_TRUE(entries[i]->gameObject().activeInHierarchy());
    }
    Frame();
    for (const auto& o : old) EXPECT_EQ(o.Get(), nullptr) << "destroyed by the end of the frame";
    EXPECT_FALSE(pane->_challengeEntryTemplate->gameObject().activeSelf()) << "the template stays hidden";
}

TEST_F(ChallengeListTest, RevealSlidesTheLinesInOneAfterAnother) {
    ChallengesPane* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    const std::vector<ChallengeEntry*> entries = pane->Entries();
    ASSERT_EQ(entries.size(), 3u);
    // The slide moves an entry's first child, not the entry, so the placing of the list stays as
    // it was.
    auto lineX = [&](std::size_t i) { return entries[i]->transform().GetChild(0)->localPosition().x; };

    pane->AnimateReveal();
    // 1200 lies beyond the canvas width of 1080, so a line starts out of view.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(lineX(i), 1200.0f) << "off to the right at once";
    for (int i = 0; i < 90; ++i) Frame();  // 1.5 s: the wait, the first line, part of the second
    EXPECT_NEAR(lineX(0), 0.0f, 1e-3f);
    EXPECT_LT(lineX(1), 1200.0f);
    EXPECT_FLOAT_EQ(lineX(2), 1200.0f) << "waits for the one before";
    // Looks at the last line alone, whose whole slide falls into this second stretch of frames. A
    // negative x means it went past its resting place at 0.
    bool overshot = false;
    for (int i = 0; i < 60; ++i) {
        Frame();
        overshot = overshot || lineX(2) < 0.0f;
    }
    EXPECT_TRUE(overshot) << "out-back passes its end before settling";
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(lineX(i), 0.0f, 1e-3f);
}

// Both colours go 65% of the way from the world's colour to a fixed one: white for the foreground,
// a purple for the background. Red in the foreground is 0.2 + (1 - 0.2) * 0.65 = 0.72, and alpha
// in both is 0.5 + 0.5 * 0.65 = 0.825.
TEST_F(ChallengeListTest, CompletedTextColoursLeanFromTheWorldColour) {
    ChallengesPane* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->_worldOptions.size(), 2u);
    pane->_worldOptions[0].challengeBackgroundColor = {0.2f, 0.4f, 0.6f, 0.5f};
    pane->_worldOptions[1].challengeBackgroundColor = engine::Color::Black();
    const ChallengeEntry& entry = *pane->Entries().at(0);

    ExpectColor(entry.ChallengeTextCompleteForegroundColor(), {0.72f, 0.79f, 0.86f, 0.825f});
    ExpectColor(entry.ChallengeTextCompleteBackgroundColor(),
                {0.2f + (83.0f / 255.0f - 0.2f) * 0.65f, 0.14f, 0.6f + (117.0f / 255.0f - 0.6f) * 0.65f, 0.825f});

    // The disabled pane does not rebuild on the world change, so the entry held here stays valid.
    // Its colour follows the current world when asked: from black, 0 + 1 * 0.65 = 0.65.
    pane->gameObject().SetActive(false);
    manager->ToggleWorld();
    ExpectColor(entry.ChallengeTextCompleteForegroundColor(), {0.65f, 0.65f, 0.65f, 1.0f});
}

TEST_F(ChallengeListTest, RankBarFollowsTheManagerUntilDestroyed) {
    manager->SetChallengeRankProgress(1.0f / 3.0f);
    const std::size_t observersBefore = manager->ObserverCount("ChallengeRankProgress");
    engine::GameObject* go = engine::GameObject::Create("RankBar", &canvas->transform());
    // Kept inactive until the image is assigned, so the bar finds its field filled when it becomes
    // active and reads the current value.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* image = go->AddComponent<engine::Image>();
    image->SetType(engine::ImageType::Filled);
    image->SetFillAmount(0.0f);
    go->AddComponent<ChallengeRankProgressBar>()->_progressBar = image;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f / 3.0f) << "the current value at once";
    EXPECT_EQ(manager->ObserverCount("ChallengeRankProgress"), observersBefore + 1);

    manager->SetChallengeRankProgress(2.0f / 3.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 2.0f / 3.0f);

    // The object goes at the end of the frame, and its observer must go with it, or the next
    // change would call into a destroyed bar.
    engine::Object::Destroy(go);
    Frame();
    EXPECT_EQ(manager->ObserverCount("ChallengeRankProgress"), observersBefore);
    manager->SetChallengeRankProgress(1.0f);  // nobody left to hear it
}

TEST_F(ChallengeListTest, RankUpScreenBringsUpTheLevel40ScreenOnlyWhenReachingIt) {
    engine::Tags::Define("ChallengeManager");
    manager->gameObject().SetTag("ChallengeManager");
    // 45 groups, because a rank is clamped to the ladder and the usual three would turn both 38
    // and 39 into 3.
    manager->SetLadders(Ladder("Glimmerton", 45), Ladder("Burrowby"));
    // The two ranks on either side of the switch: after OK at 39 the level-40 screen comes up, at
    // 38 it stays away.
    for (const int rank : {38, 39}) {
        SCOPED_TRACE(rank);
        manager->SetChallengeRank(rank);
        engine::GameObject* screens = engine::GameObject::Create("Screens", &canvas->transform());
        auto* rect = screens->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        engine::GameObject* rankGo =
            engine::Instantiate(engine::Prefab::Load("screens/ChallengeRankUnlockScreen"), &screens->transform());
        ASSERT_NE(rankGo, nullptr);
        engine::GameObject* level40Go = engine::GameObject::Create("UnlockLevel40Screen", &screens->transform());
        level40Go->AddComponent<engine::RectTransform>();
        auto* level40 = level40Go->AddComponent<UnlockLevel40Screen>();
        // Added last, when both screens are already children of the same object.
        auto* screenManager = screens->AddComponent<Vellicor::ScreenManager>();

        auto* rankScreen = rankGo->GetComponent<ChallengeRankUnlockScreen>();
        ASSERT_NE(rankScreen, nullptr);
        rankScreen->Show();
        Frame();
        EXPECT_EQ(rankGo->transform().Find("Panel/Rank")->gameObject().GetComponent<engine::TextLabel>()->text(),
                  "Rank " + std::to_string(rank));

        // Goes through the UI system with a real screen point, so the button's place and its
        // binding in the prefab are tested too.
        const auto point =
            ui->ScreenPointOf(*engine::RectTransform::Of(rankGo->transform().Find("Panel/OKButton")->gameObject()));
        ASSERT_TRUE(point.has_value());
        ui->Tap(*point);
        Frame();
        Frame();
        EXPECT_FALSE(rankGo->activeSelf()) << "the rank-up screen hides";
        EXPECT_EQ(level40->isBeingPresented(), rank == 39);
        EXPECT_EQ(level40Go->activeSelf(), rank == 39);
        (void)screenManager;
        // Removed at once, so the second pass does not meet the screens of the first.
        engine::Object::DestroyImmediate(screens);
    }
}

}  // namespace
