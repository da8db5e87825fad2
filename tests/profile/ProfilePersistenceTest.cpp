/*
 * Checks that progress outlives the application: a session plays over a real SQLite file and ends,
 * then the file is read back through a bare store and through a new session. A session installs
 * the file as the process-wide Prefs store before it builds the managers, because building them
 * already loads the save. The first test saves explicitly; the second relies on the purchase alone
 * and lets a forked child die by SIGKILL. Sessions on one file follow each other and never
 * overlap.
 */
#include "ProfileTestSupport.h"

#include "framework/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/object/EngineSystem.h"
#include "platform/sqlite/SqliteStore.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <variant>

namespace {

using profiletest::Managers;

// A save file in a folder of its own, removed afterwards.
class SaveFolder {
public:
    // The process id keeps parallel runs apart, the counter folders within one process. A leftover
    // from an earlier process with the same id is cleared; the folder itself is not created here.
    SaveFolder()
        : folder_(std::filesystem::temp_directory_path() /
                  ("lanes_profile_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++))) {
        std::filesystem::remove_all(folder_);
    }
    ~SaveFolder() { std::filesystem::remove_all(folder_); }
    std::filesystem::path File() const { return folder_ / engine::SqliteStore::kFileName; }

private:
    static inline int counter_ = 0;
    std::filesystem::path folder_;
};

// One application session over the save file: the store, an engine with audio, and the managers
// of the game scene (with a sound manager) loaded from the file.
class Session {
public:
    // The store must be in place before ReadOwnedCharacters and BuildManagers read from it. The
    // sound manager is built first because it is handed over as an extra owner, so the save
    // manager loads and saves the mute flags too.
    explicit Session(const std::filesystem::path& file) {
        engine::Prefs::SetStore(engine::SqliteStore::Open(file));
        profiletest::RegisterAll();
        engine_.AddSystem<engine::AudioSystem>(engine::SystemOrder::Audio);
        sound = BuildSoundManager();
        PlayerManager::ReadOwnedCharacters();
        m = profiletest::BuildManagers({engine::Ref<engine::Component>(sound)});
    }
    // Ends without flushing: whatever the game did not save is lost, as in a kill.
    ~Session() { engine::Prefs::Reset(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::Engine engine_;
    Vellicor::SoundManager* sound = nullptr;
    Managers m;

private:
    // The object stays inactive until both sources are assigned, so the manager wakes with its
    // fields set.
    static Vellicor::SoundManager* BuildSoundManager() {
        auto* root = engine::GameObject::Create("SoundManager");
        root->SetActive(false);
        auto* manager = root->AddComponent<Vellicor::SoundManager>();
        manager->efxSource = engine::GameObject::Create("SFX", &root->transform())->AddComponent<engine::AudioSource>();
        manager->musicSource =
            engine::GameObject::Create("Music", &root->transform())->AddComponent<engine::AudioSource>();
        root->SetActive(true);
        return manager;
    }
};

TEST(ProfilePersistenceTest, EverySavedKeyComesBackAfterARestart) {
    const SaveFolder folder;
    {
        Session s(folder.File());
        Managers& m = s.m;
        m.profile->UpdateTopScore(98765);
        // Coins end at 5000 - 100 for bo - 300 for the park = 4600.
        m.profile->SetCoin(5000);
        m.profile->PurchaseCharacter(*m.profile->CharacterData()[1]);  // bo, 100
        m.profile->SetSelectedCharacterIdx(3);                         // di
        m.profile->IsTutorialComplete = true;
        m.profile->PurchaseBurrowbyPark();  // 300
        m.challenges->SetChallengeRank(3);
        // Single-run challenges keep their count in the store only once complete.
        m.challenges->IncrementChallengeAttribute(ChallengeAttribute::Jump, 3);
        // With targets 3, 10 and 100, jump is complete and stored as 3, the multi-run coin count
        // is stored unfinished as 4, and the single-run distance of 20 falls short and is stored
        // as 0.
        m.challenges->IncrementChallengeAttribute(ChallengeAttribute::CollectCoin, 4);
        m.challenges->IncrementChallengeAttribute(ChallengeAttribute::Distance, 20);
        m.challenges->ToggleWorld();
        m.challenges->SetChallengeRank(2);
        // Here the single-run results swap: jump stops at 2 of 3 and is stored as 0, distance
        // reaches 100 and is stored in full.
        m.challenges->IncrementChallengeAttribute(ChallengeAttribute::Jump, 2);
        m.challenges->IncrementChallengeAttribute(ChallengeAttribute::CollectCoin, 5);
        m.challenges->IncrementChallengeAttribute(ChallengeAttribute::Distance, 100);
        s.sound->SetSoundMuted(true);
        s.sound->SetMusicMuted(true);
        m.save->Save();
    }

    // Every key of the save, as another connection reads the file.
    using Value = std::variant<int32_t, std::string>;
    const std::pair<std::string_view, Value> keys[] = {
        {SaveKeys::PREFS_TOP_SCORE, 98765},
        {SaveKeys::PREFS_COIN, 4600},
        {SaveKeys::PREFS_SELECTED_CHARACTER, std::string("di")},
        {SaveKeys::PREFS_TUTORIAL_COMPLETE, 1},
        {SaveKeys::PREFS_PURCHASED_BURROWBY_PARK, 1},
        {SaveKeys::PREFS_PURCHASED_CHARACTERS, std::string("bo")},
        {SaveKeys::PREFS_CHALLENGE_RANK_GLIMMERTON, 3},
        {SaveKeys::PREFS_CHALLENGE_PROGRESS_1, 3},
        {SaveKeys::PREFS_CHALLENGE_PROGRESS_2, 4},
        {SaveKeys::PREFS_CHALLENGE_PROGRESS_3, 0},
        {SaveKeys::PREFS_CHALLENGE_RANK_BURROWBY_PARK, 2},
        {SaveKeys::PREFS_CHALLENGE_PROGRESS_BP_1, 0},
        {SaveKeys::PREFS_CHALLENGE_PROGRESS_BP_2, 5},
        {SaveKeys::PREFS_CHALLENGE_PROGRESS_BP_3, 100},
        {SaveKeys::PREFS_SOUND_MUTED, 1},
        {SaveKeys::PREFS_MUSIC_MUTED, 1},
    };
    {
        const auto onDisk = engine::SqliteStore::Open(folder.File());
        for (const auto& [key, value] : keys) {
            // A stored 0, as for an unfinished single-run challenge, must be told from an absent
            // key, hence HasKey and fallbacks that no expected value uses.
            EXPECT_TRUE(onDisk->HasKey(key)) << key;
            if (const auto* number = std::get_if<int32_t>(&value)) {
                EXPECT_EQ(onDisk->GetInt(key, -999), *number) << key;
            } else {
                EXPECT_EQ(onDisk->GetString(key, "?"), std::get<std::string>(value)) << key;
            }
        }
    }

    Session s(folder.File());
    Managers& m = s.m;
    EXPECT_EQ(m.profile->TopScore(), 98765);
    EXPECT_EQ(m.profile->Coin(), 4600);
    EXPECT_EQ(m.profile->SelectedCharacter().Identifier(), "di");
    EXPECT_TRUE(m.profile->IsTutorialComplete);
    EXPECT_TRUE(m.profile->IsBurrowbyParkUnlocked());
    EXPECT_TRUE(m.profile->IsCharacterPurchased(*m.profile->CharacterData()[1]));
    // The first session saved while in Burrowby Park, yet a restart begins in Glimmerton; the
    // current world is not among the keys above.
    EXPECT_EQ(m.challenges->World(), ChallengeWorld::Glimmerton);
    // Rank 3 in Glimmerton is two steps above the start and rank 2 in Burrowby Park is one, which
    // gives 4 for both worlds together.
    EXPECT_EQ(m.challenges->ChallengeRank(), 1 + 2 + 1);
    const auto progress = [&m](ChallengeWorld world, size_t i) {
        return m.challenges->GetWorldChallenges(world).activeChallenges[i]->Progress();
    };
    EXPECT_EQ(progress(ChallengeWorld::Glimmerton, 0), 3);
    EXPECT_EQ(progress(ChallengeWorld::Glimmerton, 1), 4);
    EXPECT_EQ(progress(ChallengeWorld::Glimmerton, 2), 0);
    EXPECT_EQ(m.challenges->GetWorldChallenges(ChallengeWorld::BurrowbyPark).rank, 2);
    EXPECT_EQ(progress(ChallengeWorld::BurrowbyPark, 0), 0);
    EXPECT_EQ(progress(ChallengeWorld::BurrowbyPark, 1), 5);
    EXPECT_EQ(progress(ChallengeWorld::BurrowbyPark, 2), 100);
    EXPECT_TRUE(s.sound->soundMuted());
    EXPECT_TRUE(s.sound->musicMuted());
}

// Runs `body` in a child process that is killed at its end; returns whether it died of SIGKILL.
bool RunAndKill(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        // SIGKILL cannot be caught, so the child runs nothing after it, not even the destructor of
        // its copy of the save folder, which would delete the file the parent reads next.
        std::raise(SIGKILL);
        ::_exit(3);  // not reached
    }
    int status = 0;
    // A failed fork is rejected before waiting. An ordinary exit, or death by another signal such
    // as a crash in body, also gives false.
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(ProfilePersistenceTest, AKillRightAfterAPurchaseKeepsBothTheCoinsSpentAndTheCharacter) {
    const SaveFolder folder;
    {
        // This session closes before the fork, as an open SQLite connection must not be carried
        // into a child process.
        Session s(folder.File());
        s.m.profile->SetCoin(1000);
        s.m.save->Save();
    }

    ASSERT_TRUE(RunAndKill([&folder] {
        Session s(folder.File());
        // No Save follows, so the purchase itself has to bring both values to the file.
        s.m.profile->PurchaseCharacter(*s.m.profile->CharacterData()[1]);  // bo, 100
    }));

    const auto onDisk = engine::SqliteStore::Open(folder.File());
    // 1000 - 100 = 900. A file holding just one of the two changes would either lose the player's
    // coins or give bo away.
    EXPECT_EQ(onDisk->GetInt(SaveKeys::PREFS_COIN, 0), 900);
    EXPECT_EQ(onDisk->GetString(SaveKeys::PREFS_PURCHASED_CHARACTERS, ""), "bo");

    Session s(folder.File());
    EXPECT_EQ(s.m.profile->Coin(), 900);
    EXPECT_TRUE(s.m.profile->IsCharacterPurchased(*s.m.profile->CharacterData()[1]));
}

}  // namespace
