/*
 * Checks the player's profile: coins, best score, owned characters, the selection, and what is
 * announced and saved when they change. Start loads the profile from the store, so saved values
 * that a test wants loaded are written before it or read again explicitly. A new rank changes the
 * offered characters at the next scene load, which is why SetRank is followed by LoadEmptyScene.
 * The selection is exposed as an index into that filtered list, but it follows the character when
 * the list changes.
 */
#include "ProfileTestSupport.h"

#include "../challenges/ChallengeTestSupport.h"

using profiletest::ProfileFixture;

namespace {

using Strings = std::vector<std::string>;

class PlayerManagerTest : public ProfileFixture {
protected:
    const Character& Find(std::string_view id) const {
        for (const auto& c : profiletest::Characters()) {
            if (c->Identifier() == id) {
                // Shares ownership, so the returned reference stays valid even if the list from
                // Characters() is a temporary.
                kept.push_back(c);
                return *c;
            }
        }
        // An unknown identifier is a mistake in the test itself, so it stops there.
        throw std::logic_error("no such test character");
    }
    // The configured characters, by identifier, in the current (filtered) list.
    Strings Offered() const {
        Strings ids;
        for (const auto& c : m.profile->CharacterData()) ids.push_back(c->Identifier());
        return ids;
    }
    void SetRank(int rank) { m.challenges->SetChallengeRank(rank); }

    // Mutable because Find is const yet has to store what it hands out.
    mutable std::vector<std::shared_ptr<const Character>> kept;
};

TEST_F(PlayerManagerTest, FirstLaunchStartsEmptyWithTheDefaultCharacter) {
    Start();
    EXPECT_EQ(m.profile->Coin(), 0);
    EXPECT_EQ(m.profile->TopScore(), 0);
    EXPECT_TRUE(PlayerManager::OwnedCharacters().empty());
    EXPECT_FALSE(m.profile->IsTutorialComplete);
    EXPECT_FALSE(m.profile->IsBurrowbyParkUnlocked());
    EXPECT_EQ(SelectedId(), "bo");
    EXPECT_EQ(m.challenges->ChallengeRank(), 1);
    // A first launch reads defaults and must not write them back.
    EXPECT_EQ(store->FlushCount(), 0) << "loading writes nothing";
}

TEST_F(PlayerManagerTest, ADefaultOrSavedIdentifierThatNamesNoCharacterSelectsTheFirst) {
    // Two routes lead to an unknown name: a default given to Configure while nothing is saved, and
    // a saved identifier that takes the default's place.
    for (bool saved : {false, true}) {
        engine::LogCapture log;
        Start();
        if (saved) {
            store->SetString(SaveKeys::PREFS_SELECTED_CHARACTER, "nobody");
        } else {
            m.profile->Configure(profiletest::Characters(), "nobody", 0);
        }
        Vellicor::PrefsSerializer prefs;
        // Start has already loaded once; this second load picks up the changed name.
        m.profile->Deserialize(prefs);
        EXPECT_EQ(m.profile->SelectedCharacterIdx(), 0) << saved;
        EXPECT_TRUE(log.Contains("'nobody' names no configured character")) << saved;
    }
}

TEST_F(PlayerManagerTest, EverySelectionWriteClampsNotifiesAndRaisesOnce) {
    Start();
    auto* recorder = engine::GameObject::Create("Recorder")->AddComponent<challengetest::Recorder>();
    recorder->Observe(*m.profile, "SelectedCharacterName");
    std::vector<int32_t> raised;
    auto connection = m.profile->CharacterSelectionDidChange.Connect(
        [&raised](int32_t index, const Character&) { raised.push_back(index); });

    struct Case {
        int32_t write;
        int32_t stored;
    };
    // No scene has been loaded since Start, so the list is still unfiltered and holds four
    // characters. The highest index is 3, and 4 and 99 both end there.
    const Case cases[] = {{-1, 0}, {0, 0}, {2, 2}, {4, 3}, {99, 3}};
    for (const Case& c : cases) {
        recorder->changes.clear();
        raised.clear();
        const std::string before = m.profile->SelectedCharacterName();
        m.profile->SetSelectedCharacterIdx(c.write);
        EXPECT_EQ(m.profile->SelectedCharacterIdx(), c.stored) << c.write;
        // Even a write that changes nothing, such as 0 over 0, is reported once, with equal old
        // and new names. The ASSERT guards the changes[0] below.
        ASSERT_EQ(recorder->changes.size(), 1u) << c.write;
        EXPECT_EQ(recorder->changes[0].oldValue, Vellicor::KVOValue(before));
        EXPECT_EQ(recorder->changes[0].newValue, Vellicor::KVOValue(m.profile->SelectedCharacterName()));
        EXPECT_EQ(raised, std::vector<int32_t>{c.stored}) << c.write;
    }
}

TEST_F(PlayerManagerTest, OnlyAHigherScoreIsANewBest) {
    Start();
    auto* recorder = engine::GameObject::Create("Recorder")->AddComponent<challengetest::Recorder>();
    recorder->Observe(*m.profile, "TopScore");
    EXPECT_TRUE(m.profile->UpdateTopScore(500));
    EXPECT_FALSE(m.profile->UpdateTopScore(500));
    EXPECT_FALSE(m.profile->UpdateTopScore(20));
    EXPECT_TRUE(m.profile->UpdateTopScore(501));
    EXPECT_EQ(m.profile->TopScore(), 501);
    // Four updates but two records: an equal or lower score raises no change.
    EXPECT_EQ(recorder->changes.size(), 2u);
}

TEST_F(PlayerManagerTest, PricedCharactersAreLockedUntilBought) {
    Start();
    const Character& ava = Find("ava");
    const Character& bo = Find("bo");
    EXPECT_TRUE(ava.IsUnlocked());
    EXPECT_EQ(ava.CharacterName(), "Ava");
    EXPECT_FALSE(bo.IsUnlocked());
    // The lock is markup inside the name itself, so whatever shows the name shows the lock too.
    EXPECT_EQ(bo.CharacterName(), "<sprite name=\"Lock\"> Bo");
    EXPECT_EQ(m.profile->SelectedCharacterName(), "<sprite name=\"Lock\"> Bo");

    auto* recorder = engine::GameObject::Create("Recorder")->AddComponent<challengetest::Recorder>();
    recorder->Observe(*m.profile, "SelectedCharacterName");
    m.profile->SetCoin(250);
    m.profile->PurchaseCharacter(bo);
    EXPECT_TRUE(bo.IsUnlocked());
    EXPECT_EQ(bo.CharacterName(), "Bo");
    // The index has not moved, but buying the selected character removes the lock from its name,
    // so the name has to be announced again.
    ASSERT_EQ(recorder->changes.size(), 1u);
    EXPECT_EQ(recorder->changes[0].newValue, Vellicor::KVOValue(std::string("Bo")));
    EXPECT_EQ(m.profile->Coin(), 150);

    // Bought twice: listed twice, charged twice, still owned.
    m.profile->PurchaseCharacter(bo);
    EXPECT_EQ(PlayerManager::OwnedCharacters(), (Strings{"bo", "bo"}));
    EXPECT_EQ(m.profile->Coin(), 50);
    EXPECT_EQ(store->GetString(SaveKeys::PREFS_PURCHASED_CHARACTERS, ""), "bo, bo");
    EXPECT_EQ(store->GetInt(SaveKeys::PREFS_COIN, 0), 50);
    // One flush for each purchase; SetCoin caused none.
    EXPECT_EQ(store->FlushCount(), 2);
}

TEST_F(PlayerManagerTest, UnlockingEverythingCanDriveTheBalanceNegative) {
    Start();
    m.profile->SetCoin(50);
    m.profile->UnlockAllCharacters();
    EXPECT_EQ(PlayerManager::OwnedCharacters(), (Strings{"bo", "cy"}));
    // Just bo at 100 and cy at 500 have a price. The balance is not checked first, and −550 is
    // saved as it stands, though a load reads a negative balance as 0.
    EXPECT_EQ(m.profile->Coin(), 50 - 100 - 500);
    EXPECT_EQ(store->GetInt(SaveKeys::PREFS_COIN, 0), -550);
}

TEST_F(PlayerManagerTest, BuyingTheSecondWorldChargesAndSaves) {
    Start();
    m.profile->SetCoin(1000);
    m.profile->PurchaseBurrowbyPark();
    EXPECT_TRUE(m.profile->IsBurrowbyParkUnlocked());
    EXPECT_EQ(m.profile->Coin(), 700);
    EXPECT_EQ(store->GetInt(SaveKeys::PREFS_PURCHASED_BURROWBY_PARK, 0), 1);
    EXPECT_EQ(store->GetInt(SaveKeys::PREFS_COIN, 0), 700);
    // The unlocked flag and the reduced balance go out in a single flush.
    EXPECT_EQ(store->FlushCount(), 1);
}

TEST_F(PlayerManagerTest, CharactersAboveTheRankAreOfferedOnlyAfterTheNextSceneLoad) {
    Start();
    SetRank(39);
    profiletest::LoadEmptyScene();
    // cy needs rank 40: 39 leaves it out, and 40 itself is enough.
    EXPECT_EQ(Offered(), (Strings{"ava", "bo", "di"}));
    SetRank(40);
    // The new rank alone does not rebuild the list.
    EXPECT_EQ(Offered(), (Strings{"ava", "bo", "di"}));
    profiletest::LoadEmptyScene();
    EXPECT_EQ(Offered(), (Strings{"ava", "bo", "cy", "di"}));
}

TEST_F(PlayerManagerTest, TheSelectionStaysOnItsCharacterAcrossRefiltering) {
    Start();
    SetRank(40);
    profiletest::LoadEmptyScene();
    m.profile->SetSelectedCharacterIdx(3);  // di, last of four
    SetRank(1);
    profiletest::LoadEmptyScene();  // cy leaves: di moves to index 2, past the old end of nothing
    EXPECT_EQ(SelectedId(), "di");
    EXPECT_EQ(m.profile->SelectedCharacterIdx(), 2);
    SetRank(40);
    profiletest::LoadEmptyScene();  // cy returns before di: the kept index would name cy
    EXPECT_EQ(SelectedId(), "di");
    EXPECT_EQ(m.profile->SelectedCharacterIdx(), 3);
}

// The clamped index would name bo, priced and not owned: no Play button, and the pilot could not start.
TEST_F(PlayerManagerTest, ASelectedCharacterNoLongerOfferedFallsOnAnUnlockedOne) {
    Start();
    SetRank(40);
    profiletest::LoadEmptyScene();
    m.profile->SetSelectedCharacterIdx(3);
    auto removeDi = profiletest::Characters();
    removeDi.pop_back();  // a roster without di: the selection has no character to follow
    // Configure also brings back the full roster, so cy is at index 2 for the next line.
    m.profile->Configure(removeDi, "bo", 0);
    m.profile->SetSelectedCharacterIdx(2);  // cy
    std::vector<int32_t> raised;
    auto connection = m.profile->CharacterSelectionDidChange.Connect(
        [&raised](int32_t index, const Character&) { raised.push_back(index); });
    SetRank(1);
    engine::LogCapture log;
    profiletest::LoadEmptyScene();
    EXPECT_EQ(Offered(), (Strings{"ava", "bo"}));
    // With cy gone, clamping 2 would give 1, the locked bo. The default is bo as well, so the
    // choice falls on ava, the unlocked character at index 0.
    EXPECT_EQ(m.profile->SelectedCharacterIdx(), 0);
    EXPECT_EQ(SelectedId(), "ava");
    EXPECT_TRUE(m.profile->SelectedCharacter().IsUnlocked());
    // The forced change is announced once, like a selection made by the player.
    EXPECT_EQ(raised, std::vector<int32_t>{0});
    EXPECT_TRUE(log.Contains("'cy' is not offered")) << "the fallback is logged";

    // Once bo is owned, the default character is the one to fall back on.
    store->SetString(SaveKeys::PREFS_PURCHASED_CHARACTERS, "bo");
    // Writing the store does not touch the owned list in memory; it has to be read again.
    PlayerManager::ReadOwnedCharacters();
    m.profile->Configure(removeDi, "bo", 0);
    SetRank(40);
    profiletest::LoadEmptyScene();
    m.profile->SetSelectedCharacterIdx(2);  // cy
    SetRank(1);
    profiletest::LoadEmptyScene();
    EXPECT_EQ(SelectedId(), "bo");
}

TEST_F(PlayerManagerTest, TheOwnedListIsReadByCommasAndTrimmed) {
    struct Case {
        const char* stored;
        Strings owned;
        bool warns;
    };
    // Spaces around a name are trimmed and duplicates kept. Empty pieces are skipped with one
    // warning for the whole string: "bo,,cy," has two of them and still warns once. A blank string
    // means nothing owned and is no cause for a warning.
    const Case cases[] = {
        {"", {}, false},
        {"   ", {}, false},
        {"bo", {"bo"}, false},
        {"bo,cy", {"bo", "cy"}, false},
        {" bo , cy ", {"bo", "cy"}, false},
        {"bo ,cy", {"bo", "cy"}, false},
        {"bo, bo", {"bo", "bo"}, false},
        {"bo,,cy,", {"bo", "cy"}, true},
        {",", {}, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        store->SetString(SaveKeys::PREFS_PURCHASED_CHARACTERS, c.stored);
        PlayerManager::ReadOwnedCharacters();
        // Each read has to replace the list, or names from the previous row would still be in it.
        EXPECT_EQ(PlayerManager::OwnedCharacters(), c.owned) << "'" << c.stored << "'";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warns ? 1 : 0) << "'" << c.stored << "'";
    }
}

TEST_F(PlayerManagerTest, OutOfRangeSavedValuesFallBack) {
    // Set before Start, since that is when the profile loads them.
    store->SetInt(SaveKeys::PREFS_TOP_SCORE, -30);
    store->SetInt(SaveKeys::PREFS_COIN, -20);
    store->SetInt(SaveKeys::PREFS_TUTORIAL_COMPLETE, 7);
    store->SetInt(SaveKeys::PREFS_PURCHASED_CHARACTERS, 5);  // wrong type reads as absent
    engine::LogCapture log;
    Start();
    EXPECT_EQ(m.profile->TopScore(), 0);
    EXPECT_EQ(m.profile->Coin(), 0);
    // The saved 7 is not 0, so it counts as true.
    EXPECT_TRUE(m.profile->IsTutorialComplete);
    EXPECT_TRUE(PlayerManager::OwnedCharacters().empty());
    // One message for the score and one for the coins.
    EXPECT_EQ(log.CountContaining("cannot be negative"), 2);
}

TEST_F(PlayerManagerTest, ALaterCopyRemovesItselfWithoutListening) {
    Start();
    auto* copyObject = engine::GameObject::Create("PlayerManager");
    // Kept inactive so that Configure can run before the copy starts up; activating it then
    // triggers the check for an existing instance.
    copyObject->SetActive(false);
    auto* copy = copyObject->AddComponent<PlayerManager>();
    copy->Configure(profiletest::Characters(), "ava", 0);
    engine::LogCapture log;
    copyObject->SetActive(true);
    EXPECT_TRUE(log.Contains("A PlayerManager instance already exists"));
    EXPECT_EQ(PlayerManager::Instance(), m.profile);
    profiletest::LoadEmptyScene();
    // A copy that also listened for scene loads would log this line a second time.
    EXPECT_EQ(log.CountContaining("Restored backup character data"), 1);
    engine::Ref<PlayerManager> copyRef(copy);
    // The copy's removal is complete after a frame, and the Ref then reads null.
    Frame();
    EXPECT_EQ(copyRef.Get(), nullptr);
}

}  // namespace
