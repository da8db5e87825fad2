/*
 * Checks the settings, purchase, privacy, achievements and message panels by tapping their buttons
 * and then reading both the widgets and the state owners behind them. Most tests show a screen
 * through the manager, tap by child path and ask IsTop which screen is in front. Two of them also
 * kill the store and restart the application, to see what had been flushed by then. Screens are
 * loaded once per application, so a screen pointer stays good while its screen is closed and
 * reopened, but not across a restart.
 */
#include "InfoScreenFixture.h"

#include "challenges/Achievements.h"
#include "framework/ToggleButton.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "screens/AchievementsScreen.h"
#include "screens/PrivacyPolicy.h"
#include "screens/PurchaseScreen.h"
#include "screens/SettingsScreen.h"

using namespace infotest;

namespace {

// Child paths below the settings screen's own object; renaming a node in the prefab breaks them.
constexpr const char* kSoundToggle = "Panel/SoundRow/SoundToggle";
constexpr const char* kMusicToggle = "Panel/MusicRow/MusicToggle";

class InfoScreensTest : public InfoScreenFixture {
protected:
    SettingsScreen* ShowSettings() {
        manager->ShowScreen("SettingsScreen");
        // Gives the same object on every call until the application restarts, so toggles fetched
        // earlier can be checked again after a second show.
        return ScreenOf<SettingsScreen>();
    }
    Vellicor::ToggleButton* Toggle(const SettingsScreen& settings, const char* path) {
        return Child(settings, path).GetComponent<Vellicor::ToggleButton>();
    }
    // The switch's state as the player sees it: ticked, and exactly the matching look showing.
    static void ExpectLook(const Vellicor::ToggleButton& toggle, bool ticked) {
        EXPECT_EQ(toggle.ticked(), ticked) << toggle.name();
        EXPECT_EQ(toggle.tickedObject->activeSelf(), ticked) << toggle.name();
        // Both objects are checked, so a switch that shows both looks or neither fails as well.
        EXPECT_EQ(toggle.untickedObject->activeSelf(), !ticked) << toggle.name();
    }
    bool IsTop(std::string_view screenClass) const {
        const Vellicor::Screen* screen = manager->GetScreen(screenClass);
        // Being last on the stack is not enough: the object must also be active, so a screen that
        // is on the stack but hidden does not count as the top.
        return screen != nullptr && !manager->activeScreens().empty() &&
               manager->activeScreens().back().Get() == &screen->gameObject() && screen->gameObject().activeSelf();
    }
    PrivacyPolicy* Pager(const SettingsScreen& settings) {
        // The policy is a child panel of the settings and not a screen of its own, so the settings
        // remain the top screen while it is open.
        return Child(settings, "PrivacyPanel").GetComponent<PrivacyPolicy>();
    }
    static std::string PageText(const PrivacyPolicy& pager) { return pager.privacyText->text(); }
    static bool PreviousShown(const PrivacyPolicy& pager) { return pager.previousPageButton->activeSelf(); }
    static bool NextShown(const PrivacyPolicy& pager) { return pager.nextPageButton->activeSelf(); }
};

TEST_F(InfoScreensTest, SettingsShownWhileMutedShowsTheSwitchesOffAndTwoTapsRestoreSettingAndLook) {
    // Ticked means audible, so muting sound before the first show must leave the sound switch
    // unticked and the music switch ticked.
    sound->SetSoundMuted(true);
    SettingsScreen* settings = ShowSettings();
    Vellicor::ToggleButton* soundToggle = Toggle(*settings, kSoundToggle);
    Vellicor::ToggleButton* musicToggle = Toggle(*settings, kMusicToggle);
    ASSERT_NE(soundToggle, nullptr);
    ASSERT_NE(musicToggle, nullptr);
    ExpectLook(*soundToggle, false);
    ExpectLook(*musicToggle, true);

    Tap(*settings, kSoundToggle);
    EXPECT_FALSE(sound->soundMuted());
    ExpectLook(*soundToggle, true);
    // The second tap has to undo the first in both places: the manager is muted again and the
    // switch is unticked.
    Tap(*settings, kSoundToggle);
    EXPECT_TRUE(sound->soundMuted());
    ExpectLook(*soundToggle, false);
    EXPECT_FALSE(sound->musicMuted()) << "the sound switch leaves music alone";

    Tap(*settings, kMusicToggle);
    EXPECT_TRUE(sound->musicMuted());
    ExpectLook(*musicToggle, false);
    EXPECT_TRUE(sound->soundMuted());

    // Changed elsewhere while the settings are closed: the next show brings the looks back in line.
    Tap(*settings, "Panel/CloseButton");
    // These calls go to the sound manager and bypass the switches, so the looks can come right
    // only through the next show.
    sound->SetSoundMuted(false);
    sound->SetMusicMuted(false);
    ShowSettings();
    ExpectLook(*soundToggle, true);
    ExpectLook(*musicToggle, true);
}

TEST_F(InfoScreensTest, SwitchesSurviveAKillOnceTheSettingsHaveClosed) {
    profile->SetCoin(77);  // earned in a run that is paused, not yet saved
    SettingsScreen* settings = ShowSettings();
    Tap(*settings, kSoundToggle);
    Tap(*settings, kMusicToggle);
    Tap(*settings, "Panel/CloseButton");
    EXPECT_FALSE(settings->gameObject().activeSelf());

    // No flush is asked for here, so whatever survives was flushed by the time the close button's
    // tap had been handled.
    store->Kill();
    StartApplication();
    EXPECT_TRUE(sound->soundMuted());
    EXPECT_TRUE(sound->musicMuted());
    // The 77 coins were never flushed, so the restarted profile begins at 0.
    EXPECT_EQ(profile->Coin(), 0) << "closing the settings stores the switches only, not the run's state";
    // The old pointer went with the old application and has to be fetched again before use.
    settings = ShowSettings();
    ExpectLook(*Toggle(*settings, kSoundToggle), false);
    ExpectLook(*Toggle(*settings, kMusicToggle), false);
}

TEST_F(InfoScreensTest, OneCoinShortTheBuyButtonIsDeadAndClosingSwitchesBackToTheFirstWorld) {
    // 2499 coins against a price of 2500, the nearest miss. The next test uses exactly 2500, and
    // together they fix the limit at "at least the price".
    profile->SetCoin(kWorldCost - 1);
    challenges->ToggleWorld();  // the start screen shows the second world before offering it
    ASSERT_EQ(challenges->World(), ChallengeWorld::BurrowbyPark);
    manager->ShowScreen("PurchaseScreen");
    PurchaseScreen* purchase = ScreenOf<PurchaseScreen>();
    ASSERT_NE(purchase->_coinButton.Get(), nullptr);
    EXPECT_FALSE(purchase->_coinButton->interactable());
    EXPECT_EQ(Child(*purchase, "Panel/Price").GetComponent<engine::TextLabel>()->text(), "Unlock it for 2,500 coins");

    Tap(*purchase, "Panel/BuyButton");
    // Calls the handler directly, past the disabled button, so the handler must check the price
    // itself.
    purchase->OnBuyPressed();  // even when reached some other way
    EXPECT_EQ(profile->Coin(), kWorldCost - 1);
    EXPECT_FALSE(profile->IsBurrowbyParkUnlocked());
    EXPECT_TRUE(IsTop("PurchaseScreen"));

    Tap(*purchase, "Panel/CloseButton");
    EXPECT_FALSE(purchase->gameObject().activeSelf());
    // Closing without buying has to undo the switch made above, or the player would be left in a
    // world that is still locked.
    EXPECT_EQ(challenges->World(), ChallengeWorld::Glimmerton);
    EXPECT_FALSE(profile->IsBurrowbyParkUnlocked());
}

TEST_F(InfoScreensTest, ExactlyThePriceBuysTheWorldKeepsItSelectedAndSavesIt) {
    profile->SetCoin(kWorldCost);
    challenges->ToggleWorld();
    manager->ShowScreen("PurchaseScreen");
    PurchaseScreen* purchase = ScreenOf<PurchaseScreen>();
    EXPECT_TRUE(purchase->_coinButton->interactable());

    Tap(*purchase, "Panel/BuyButton");
    EXPECT_TRUE(profile->IsBurrowbyParkUnlocked());
    // 2500 coins less the price of 2500 leaves 0.
    EXPECT_EQ(profile->Coin(), 0);
    EXPECT_FALSE(purchase->gameObject().activeSelf());
    // The purchase closes the panel too, but here the second world stays selected, unlike closing
    // it unpaid.
    EXPECT_EQ(challenges->World(), ChallengeWorld::BurrowbyPark);

    // The kill follows the tap directly, so the unlock and the spent coins must both have been
    // flushed as part of buying. Had one been missed, the restart would show a locked world or the
    // wrong balance.
    store->Kill();
    StartApplication();
    EXPECT_TRUE(profile->IsBurrowbyParkUnlocked());
    EXPECT_EQ(profile->Coin(), 0);
}

TEST_F(InfoScreensTest, PolicyTextSplitsAtEveryMarkerWithTheWhiteSpaceBeforeIt) {
    struct Case {
        const char* text;
        std::vector<std::string> pages;
    };
    // In the first case the line breaks after One and Two and the space after Three are dropped
    // with the markers. A marker at the very start still ends a page, so the first page is empty.
    // Text without a marker is one page.
    const Case cases[] = {
        {"One\n<page>Two\n\n<page>Three <page>Four", {"One", "Two", "Three", "Four"}},
        {"<page>After", {"", "After"}},
        {"Just one page", {"Just one page"}},
    };
    for (const Case& c : cases) EXPECT_EQ(PrivacyPolicy::SplitPages(c.text), c.pages) << c.text;
}

TEST_F(InfoScreensTest, PrivacyPagerStepsThroughTheShippedPolicyWithItsButtons) {
    const auto text = engine::Resources::LoadText("PrivacyPolicy");
    ASSERT_TRUE(text.has_value()) << "assets/text/PrivacyPolicy.txt";
    const std::vector<std::string> pages = PrivacyPolicy::SplitPages(*text);
    // The loop and the last-page checks below rely on four pages, so a change to the policy's page
    // count must be made here too.
    ASSERT_EQ(pages.size(), 4u);

    SettingsScreen* settings = ShowSettings();
    Tap(*settings, "Panel/PrivacyButton");
    PrivacyPolicy* pager = Pager(*settings);
    ASSERT_TRUE(pager->gameObject().activeSelf());
    // maxPages is a count while currentPage starts at 0, so the last page here is 3.
    EXPECT_EQ(pager->maxPages, 4);
    EXPECT_EQ(PageText(*pager), pages[0]);
    EXPECT_FALSE(PreviousShown(*pager));
    EXPECT_TRUE(NextShown(*pager));

    // Three taps lead from page 0 to page 3, and each must show the text of its own page.
    for (int page = 1; page <= 3; ++page) {
        Tap(*pager, "Page/NextButton");
        EXPECT_EQ(pager->currentPage, page);
        EXPECT_EQ(PageText(*pager), pages[static_cast<std::size_t>(page)]);
    }
    EXPECT_TRUE(PreviousShown(*pager));
    EXPECT_FALSE(NextShown(*pager)) << "last page";

    Tap(*pager, "Page/PreviousButton");
    // In the middle of the text, both buttons are shown.
    EXPECT_EQ(pager->currentPage, 2);
    EXPECT_TRUE(PreviousShown(*pager));
    EXPECT_TRUE(NextShown(*pager));

    Tap(*pager, "Page/CloseButton");
    EXPECT_FALSE(pager->gameObject().activeSelf());
    EXPECT_TRUE(IsTop("SettingsScreen")) << "closing the policy leaves the settings up";
    Tap(*settings, "Panel/PrivacyButton");
    // The pager was closed on page 2, so this shows that opening resets the page.
    EXPECT_EQ(pager->currentPage, 0) << "every opening starts at the first page";

    // Replaces the text while the panel is open; with one page there is nowhere to go, so both
    // buttons must disappear at once.
    pager->SetText("A single page");
    EXPECT_EQ(PageText(*pager), "A single page");
    EXPECT_FALSE(PreviousShown(*pager));
    EXPECT_FALSE(NextShown(*pager));
}

TEST_F(InfoScreensTest, AMissingPolicyTextGivesOneEmptyPageAndSaysWhichFileToAdd) {
    engine::GameObject* panel = engine::GameObject::Create("Pager");
    // Kept inactive until Show, so the resource name, label and buttons are all set before the
    // pager does any work.
    panel->SetActive(false);
    auto* pager = panel->AddComponent<PrivacyPolicy>();
    pager->textResource = "NoSuchPolicy";
    pager->privacyText = engine::GameObject::Create("Text", &panel->transform())->AddComponent<engine::TextLabel>();
    pager->previousPageButton = engine::GameObject::Create("Previous", &panel->transform());
    pager->nextPageButton = engine::GameObject::Create("Next", &panel->transform());

    // Starts just before Show, so the single error counted below comes from the missing text and
    // not from the setup.
    engine::LogCapture log;
    pager->Show();
    EXPECT_TRUE(log.Contains("text/NoSuchPolicy.txt"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // No text still counts as one page, in line with SplitPages, which never gives an empty list
    // in the cases above.
    EXPECT_EQ(pager->maxPages, 1);
    EXPECT_EQ(PageText(*pager), "");
    EXPECT_FALSE(PreviousShown(*pager));
    EXPECT_FALSE(NextShown(*pager));
}

TEST_F(InfoScreensTest, AchievementsViewListsWhatHasBeenEarnedInOrder) {
    SettingsScreen* settings = ShowSettings();
    Tap(*settings, "Panel/AchievementsButton");
    ASSERT_TRUE(IsTop("AchievementsScreen"));
    const AchievementsScreen* view = ScreenOf<AchievementsScreen>();
    EXPECT_EQ(view->_listText->text(), "No achievements yet");
    Tap(*view, "Panel/CloseButton");
    // The settings were covered by the achievements and return at the end of a frame, so one more
    // frame is needed before they can be checked and tapped.
    Frame();
    ASSERT_TRUE(IsTop("SettingsScreen"));

    int answers = 0;
    for (const char* id : {"challenge_rank_02", "challenge_rank_03"}) {
        // Counts successful answers only, so the check below fails if a report is refused or has
        // not been answered after one frame.
        Achievements::ReportProgress(id, 100.0, [&](bool ok) { answers += ok ? 1 : 0; });
    }
    Frame();
    ASSERT_EQ(answers, 2);
    Tap(*settings, "Panel/AchievementsButton");
    // The view must build its list again when it is reopened. Each id becomes a line of its own,
    // challenge_rank_02 reading "Challenge rank 02", with no line break after the last.
    EXPECT_EQ(view->_listText->text(), "Challenge rank 02\nChallenge rank 03");
}

TEST_F(InfoScreensTest, EachDoorOfTheSettingsOpensItsPanelAndItsCloseButtonComesBack) {
    struct Door {
        const char* button;
        const char* screen;
        const char* close;
    };
    // The rating panel is listed twice because it has two buttons that close it. Each row starts
    // from the settings, so a row that fails to come back also spoils the next.
    const Door doors[] = {
        {"Panel/AchievementsButton", "AchievementsScreen", "Panel/CloseButton"},
        {"Panel/MoreGamesButton", "MoreGamesScreen", "Panel/CloseButton"},
        {"Panel/RateUsButton", "RateUsScreen", "Panel/CloseButton"},
        {"Panel/RateUsButton", "RateUsScreen", "Panel/LaterButton"},
    };
    SettingsScreen* settings = ShowSettings();
    for (const Door& door : doors) {
        SCOPED_TRACE(door.button + std::string(" / ") + door.close);
        Tap(*settings, door.button);
        ASSERT_TRUE(IsTop(door.screen));
        EXPECT_FALSE(settings->gameObject().activeSelf()) << "covered";
        // The panels have different types, so the screen is looked up by name here instead of
        // through ScreenOf.
        Tap(*manager->GetScreen(door.screen), door.close);
        Frame();  // the covered screen comes back at the end of the frame
        EXPECT_TRUE(IsTop("SettingsScreen"));
        EXPECT_TRUE(settings->gameObject().activeSelf());
    }
}

TEST_F(InfoScreensTest, TheBackKeyClosesOnlyTheTopPanel) {
    SettingsScreen* settings = ShowSettings();
    Tap(*settings, "Panel/MoreGamesButton");
    ASSERT_TRUE(IsTop("MoreGamesScreen"));
    // PressBackKey runs two frames, so the covered settings are already back and no extra Frame is
    // needed.
    PressBackKey();
    EXPECT_TRUE(IsTop("SettingsScreen"));
    PressBackKey();
    EXPECT_FALSE(settings->gameObject().activeSelf());
    // The second press takes the last screen off, leaving nothing on the stack.
    EXPECT_TRUE(manager->activeScreens().empty());
}

TEST_F(InfoScreensTest, OkPanelsCloseOnTheirButtonAndTheNewBestShowsTheScore) {
    // Stored before the panel is shown, as the message is expected to carry this score with its
    // thousands separated.
    profile->UpdateTopScore(1234567);
    for (const char* screenClass : {"NewBestScreen", "UnlockLevel40Screen"}) {
        SCOPED_TRACE(screenClass);
        manager->ShowScreen(screenClass);
        Frame();
        ASSERT_TRUE(IsTop(screenClass));
        const Vellicor::Screen* screen = manager->GetScreen(screenClass);
        if (std::string_view(screenClass) == "NewBestScreen") {
            EXPECT_EQ(Child(*screen, "Panel/Message").GetComponent<engine::TextLabel>()->text(),
                      "Your best score is now 1,234,567");
        }
        Tap(*screen, "Panel/OKButton");
        EXPECT_FALSE(screen->gameObject().activeSelf());
        // The stack must be empty again before the next panel is shown, otherwise its own check
        // for an empty stack could not pass.
        EXPECT_TRUE(manager->activeScreens().empty());
    }
}

TEST_F(InfoScreensTest, LinkButtonsOpenTheStudioPagesAndRatingClosesThePanel) {
    engine::Application::SetPlatformOverride(engine::RuntimePlatform::Android);  // no gate on Android
    std::vector<std::string> opened;
    // Records each address instead of opening a browser, and returns true to report success. The
    // list is a local captured by reference, which TearDown makes sure is not used later by
    // clearing the opener.
    engine::Application::SetUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });

    manager->ShowScreen("MoreGamesScreen");
    Tap(*manager->GetScreen("MoreGamesScreen"), "Panel/AllGamesLink");
    EXPECT_TRUE(IsTop("MoreGamesScreen")) << "a link leaves the panel where it is";

    // Shown on top of the games panel, which is still open.
    manager->ShowScreen("RateUsScreen");
    const Vellicor::Screen* rate = manager->GetScreen("RateUsScreen");
    Tap(*rate, "Panel/RateButton");
    EXPECT_FALSE(rate->gameObject().activeSelf());

    // Comparing the whole list checks the order as well, and that each tap opened exactly one
    // page.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://lanes.example/more-games?store=play",
                                                "https://lanes.example/rate?store=play"}));
}

}  // namespace
