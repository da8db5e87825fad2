/*
 * Runs the state owners from a scene description and the real character roster instead of
 * code-made ones. Prefs holds an in-memory store that a test can fill first; loading the scene
 * then wakes the owners, and the save manager loads the stored values into them. Loading the same
 * scene again brings duplicate owners, which have to give way to the first ones. The last test
 * needs neither scene nor store and checks the roster data itself.
 */
#include "ProfileTestSupport.h"

#include <set>

namespace {

// The game scene's state owners as the scene file configures them, over the real content.
constexpr const char* kScene = R"({"name": "ProgressionScene", "roots": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "ChallengeManager", "components": [{"type": "ChallengeManager",
     "glimmertonWorld": {"world": "Glimmerton", "ladder": "ChallengeLadder_Glimmerton"},
     "burrowbyParkWorld": {"world": "BurrowbyPark", "ladder": "ChallengeLadder_BurrowbyPark"},
     "switchToSecondaryOnRank": -1}]},
  {"name": "PlayerManager", "components": [{"type": "PlayerManager", "roster": "CharacterRoster"}]},
  {"name": "SaveManager", "components": [{"type": "SaveManager", "managedComponents": [
     {"path": "PlayerManager", "component": "PlayerManager"},
     {"path": "ChallengeManager", "component": "ChallengeManager"}]}]}
]})";

class ProfileSceneTest : public profiletest::ProfileFixture {
protected:
    engine::Scene* LoadGameScene() {
        engine::Resources::Add<engine::SceneAsset>(
            "ProgressionScene", engine::SceneAsset::FromJson("ProgressionScene", engine::Json::parse(kScene)));
        return engine::SceneManager::LoadScene("ProgressionScene");
    }
    template <class T>
    static int Count() {
        std::vector<T*> found;
        engine::GameObject::FindObjectsOfType<T>(found, true);
        return static_cast<int>(found.size());
    }
};

TEST_F(ProfileSceneTest, TheFirstLoadLoadsTheSaveBeforeOfferingCharacters) {
    // The two keys belong to different owners. The profile can offer the rank-40 character only
    // once the challenge manager has its rank, although the profile stands first in the managed
    // list.
    store->SetInt(SaveKeys::PREFS_CHALLENGE_RANK_GLIMMERTON, 40);
    store->SetString(SaveKeys::PREFS_SELECTED_CHARACTER, "zephyr");
    PlayerManager::ReadOwnedCharacters();
    // Capturing starts before the load so that errors logged while the scene is read are counted.
    engine::LogCapture log;
    ASSERT_NE(LoadGameScene(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    const PlayerManager* profile = PlayerManager::Instance();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(ChallengeManager::Instance()->ChallengeRank(), 40);
    EXPECT_EQ(profile->CharacterData().size(), 6u);  // the rank-40 character is offered at once
    EXPECT_EQ(profile->SelectedCharacter().Identifier(), "zephyr");
    EXPECT_EQ(profile->BurrowbyParkCoinCost(), 5000);
}

TEST_F(ProfileSceneTest, ReloadingTheSceneKeepsTheFirstOwnersAndTheirState) {
    PlayerManager::ReadOwnedCharacters();
    ASSERT_NE(LoadGameScene(), nullptr);
    PlayerManager* profile = PlayerManager::Instance();
    ChallengeManager* challenges = ChallengeManager::Instance();
    SaveManager* save = SaveManager::Instance();
    // Set after the first load and with no Save call here, so a copy that loaded over the live
    // profile could show as a different amount.
    profile->SetCoin(77);
    EXPECT_EQ(profile->CharacterData().size(), 2u);  // rank 1: only the characters offered from the start
    EXPECT_EQ(profile->SelectedCharacter().Identifier(), "pip");

    engine::LogCapture log;
    ASSERT_NE(LoadGameScene(), nullptr);
    // The frame completes the removal of the copies; counting instances before it could still find
    // them.
    Frame();
    EXPECT_EQ(log.CountContaining("instance already exists"), 3);
    EXPECT_EQ(PlayerManager::Instance(), profile);
    EXPECT_EQ(ChallengeManager::Instance(), challenges);
    EXPECT_EQ(SaveManager::Instance(), save);
    EXPECT_EQ(Count<PlayerManager>(), 1);
    EXPECT_EQ(Count<ChallengeManager>(), 1);
    EXPECT_EQ(Count<SaveManager>(), 1);
    EXPECT_EQ(profile->Coin(), 77) << "the copy must not load over the live profile";
}

TEST(ProfileContentTest, TheRosterOffersDistinctCharactersFromFreeToExpensive) {
    engine::Engine engine;
    profiletest::RegisterAll();
    engine::LogCapture log;
    const auto roster = engine::Resources::Load<CharacterRoster>("CharacterRoster");
    ASSERT_NE(roster, nullptr) << "data/CharacterRoster.json";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    ASSERT_GE(roster->characters.size(), 5u);

    // Sets drop duplicates, so their sizes match the roster's only if identifiers and names are
    // all distinct.
    std::set<std::string> ids, names;
    // Only the extremes are tested, so the order of the entries and the prices in between are
    // free. An empty roster would leave INT32_MAX and 0 here, but the size check above stops the
    // test first.
    int32_t cheapest = INT32_MAX, dearest = 0;
    bool fromForty = false, hasDefault = false;
    for (const auto& c : roster->characters) {
        ASSERT_NE(c, nullptr);
        ids.insert(c->Identifier());
        names.insert(c->DisplayName());
        cheapest = std::min(cheapest, c->Cost());
        dearest = std::max(dearest, c->Cost());
        fromForty = fromForty || c->MinChallengeLevel() == 40;
        hasDefault = hasDefault || c->Identifier() == roster->defaultCharacterIdentifier;
        EXPECT_FALSE(c->CharacterTemplateName().empty()) << c->AssetName();
    }
    EXPECT_EQ(ids.size(), roster->characters.size());
    EXPECT_EQ(names.size(), roster->characters.size());
    EXPECT_EQ(cheapest, 0);
    EXPECT_GE(dearest, 20000);
    EXPECT_TRUE(fromForty);
    EXPECT_TRUE(hasDefault);
    EXPECT_GT(roster->burrowbyParkCoinCost, 0);
}

}  // namespace
