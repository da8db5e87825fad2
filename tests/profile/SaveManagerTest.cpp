#include <gtest/gtest.h>

#include "framework/Serializable.h"
#include "framework/Serializer.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/TypeRegistry.h"
#include "platform/sqlite/SqliteStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"
#include "profile/Profile.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Entries are the action and the object's name, such as "load Ranks", in call order. The list
// outlives each test, so the fixture clears it.
std::vector<std::string> g_visits;

// Stands in for the player profile: coins, selected character and the tutorial flag.
class ProfileOwner : public engine::Component, public Vellicor::Serializable {
    LANES_COMPONENT(ProfileOwner)
public:
    // The -1 here and the true of boughtSecondWorld differ from the load defaults 0 and false, so
    // an owner that was never loaded can be told from one that read an empty store.
    int32_t coins = -1;
    std::string character = "unset";
    bool tutorialComplete = false;
    bool boughtSecondWorld = true;

    void Serialize(Vellicor::Serializer& s) override {
        g_visits.push_back("save " + name());
        s.SetInt(SaveKeys::PREFS_COIN, coins);
        s.SetString(SaveKeys::PREFS_SELECTED_CHARACTER, character);
        s.SetBool(SaveKeys::PREFS_TUTORIAL_COMPLETE, tutorialComplete);
        s.SetBool(SaveKeys::PREFS_PURCHASED_BURROWBY_PARK, boughtSecondWorld);
    }
    void Deserialize(Vellicor::Serializer& s) override {
        g_visits.push_back("load " + name());
        coins = s.GetInt(SaveKeys::PREFS_COIN, 0);
        character = s.GetString(SaveKeys::PREFS_SELECTED_CHARACTER, "");
        tutorialComplete = s.GetBool(SaveKeys::PREFS_TUTORIAL_COMPLETE, false);
        boughtSecondWorld = s.GetBool(SaveKeys::PREFS_PURCHASED_BURROWBY_PARK, false);
    }
};

// Stands in for the challenge manager: a 1-based rank.
class RankOwner : public engine::Component, public Vellicor::Serializable {
    LANES_COMPONENT(RankOwner)
public:
    int32_t rank = -1;
    void Serialize(Vellicor::Serializer& s) override {
        g_visits.push_back("save " + name());
        s.SetInt(SaveKeys::PREFS_CHALLENGE_RANK_GLIMMERTON, rank);
    }
    void Deserialize(Vellicor::Serializer& s) override {
        g_visits.push_back("load " + name());
        rank = s.GetInt(SaveKeys::PREFS_CHALLENGE_RANK_GLIMMERTON, 1);
    }
};

// Has no Serializable base, so the manager must pass over it although it is listed.
class NotAnOwner : public engine::Component {
    LANES_COMPONENT(NotAnOwner)
};

// Plain pointers that keep nothing alive: each dangles once its object is destroyed, as ranks does
// in the first test.
struct Managers {
    SaveManager* save = nullptr;
    ProfileOwner* profile = nullptr;
    RankOwner* ranks = nullptr;
};

// Builds the managers object as the game scene does: configured by paths while inactive, then active.
Managers LoadManagers() {
    RegisterProfileTypes();
    Managers m;
    auto* root = engine::GameObject::Create("SaveManager");
    root->SetActive(false);
    m.save = root->AddComponent<SaveManager>();
    // Created as Profile, Plain, Ranks but listed below as Ranks, Plain, Profile, so the visit
    // order shows that the list decides and not the hierarchy.
    m.profile = engine::GameObject::Create("Profile", &root->transform())->AddComponent<ProfileOwner>();
    engine::GameObject::Create("Plain", &root->transform())->AddComponent<NotAnOwner>();
    m.ranks = engine::GameObject::Create("Ranks", &root->transform())->AddComponent<RankOwner>();

    engine::FieldContext ctx("scenes/CycleTest.json");
    ctx.SetRoot(root);
    const auto json = engine::Json::parse(
        R"({"managedComponents": ["Ranks", "Plain", {"path": "Profile", "component": "ProfileOwner"}]})");
    // References are resolved in a second step, and both steps count errors, so the sum must be 0.
    // This has to happen before activation, which loads through the list at once.
    const int errors = engine::TypeRegistry::ReadFields(*m.save, json, ctx, "SaveManager.SaveManager");
    EXPECT_EQ(errors + ctx.ResolveDeferred(), 0);
    root->SetActive(true);
    return m;
}

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_visits.clear();
        auto owned = std::make_unique<engine::MemoryStore>();
        // The plain pointer is for inspection only: Prefs owns the store, and TearDown ends its
        // life. Each test makes its engine locally, so the engine is gone before that.
        store = owned.get();
        engine::Prefs::SetStore(std::move(owned));
    }
    void TearDown() override { engine::Prefs::Reset(); }

    engine::MemoryStore* store = nullptr;
};

using Visits = std::vector<std::string>;

TEST_F(SaveManagerTest, LoadsAtCreationAndSavesInConfiguredOrderSkippingOtherComponents) {
    engine::Engine engine;
    Managers m = LoadManagers();
    EXPECT_EQ(SaveManager::Instance(), m.save);
    EXPECT_EQ(g_visits, (Visits{"load Ranks", "load Profile"}));
    EXPECT_EQ(store->FlushCount(), 0) << "loading writes nothing";

    // First launch: every owner reads the defaults.
    EXPECT_EQ(m.profile->coins, 0);
    EXPECT_EQ(m.profile->character, "");
    EXPECT_FALSE(m.profile->tutorialComplete);
    EXPECT_FALSE(m.profile->boughtSecondWorld);
    EXPECT_EQ(m.ranks->rank, 1);

    g_visits.clear();
    m.profile->coins = 40;
    m.save->Save();
    EXPECT_EQ(g_visits, (Visits{"save Ranks", "save Profile"}));
    EXPECT_EQ(store->FlushCount(), 1);
    EXPECT_EQ(store->GetInt(SaveKeys::PREFS_COIN, 0), 40);
    // The test never touched the rank: Save writes current values whether changed or not, so the
    // default 1 from loading is now a stored key. The fallback 0 would expose a missing one.
    EXPECT_EQ(store->GetInt(SaveKeys::PREFS_CHALLENGE_RANK_GLIMMERTON, 0), 1);

    // An owner that is gone is skipped like one that is not Serializable.
    g_visits.clear();
    // DestroyImmediate takes effect without a frame, so the next Save already meets a dead
    // reference.
    engine::Object::DestroyImmediate(&m.ranks->gameObject());
    m.save->Save();
    EXPECT_EQ(g_visits, (Visits{"save Profile"}));
    EXPECT_EQ(store->FlushCount(), 2);
}

TEST_F(SaveManagerTest, TheCopyThatASecondSceneLoadBringsDeletesItselfBeforeLoading) {
    engine::Engine engine;
    engine::World& world = engine.world();
    engine::Scene* firstLoad = world.CreateScene("CycleTest", 0);
    world.SetActiveScene(firstLoad);
    Managers first = LoadManagers();
    // By now the object and its children have left the first scene, so unloading that scene keeps
    // the instance alive.
    EXPECT_EQ(first.save->gameObject().scene(), world.persistentScene()) << "survives scene loads";

    world.UnloadScene(firstLoad);
    world.SetActiveScene(world.CreateScene("CycleTest", 0));
    g_visits.clear();
    engine::LogCapture log;
    Managers copy = LoadManagers();
    EXPECT_TRUE(g_visits.empty()) << "the copy loads nothing";
    EXPECT_EQ(log.CountContaining("A SaveManager instance already exists in the scene"), 1);
    // Destruction is only pending until the next Step, which is why copy.save may still be
    // dereferenced here and just below.
    EXPECT_TRUE(copy.save->gameObject().IsDestroyPending());

    const engine::Ref<engine::GameObject> copyObject(&copy.save->gameObject());
    engine.Step(1.0f / 60);
    EXPECT_FALSE(copyObject) << "the copy's whole object is removed";
    EXPECT_EQ(SaveManager::Instance(), first.save);
    std::vector<SaveManager*> stores;
    engine::GameObject::FindObjectsOfType(stores, true);
    EXPECT_EQ(stores, (std::vector<SaveManager*>{first.save}));
}

TEST_F(SaveManagerTest, DestroyingTheStoreClearsTheInstance) {
    engine::Engine engine;
    Managers m = LoadManagers();
    engine::Object::Destroy(&m.save->gameObject());
    engine.Step(1.0f / 60);
    EXPECT_EQ(SaveManager::Instance(), nullptr);
}

// A folder for one SQLite file, removed afterwards.
class SaveFolder {
public:
    // Only one of these may be alive in a process, since the name has no counter and construction
    // clears the folder.
    SaveFolder()
        : path_(std::filesystem::temp_directory_path() / ("lanes-profile-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~SaveFolder() {
        // With an error code the removal reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path File() const { return path_ / "save.db"; }

private:
    std::filesystem::path path_;
};

TEST(SaveManagerSqliteTest, ASaveIsDurableAndReadBackAfterARestart) {
    const SaveFolder folder;
    {
        // The store is set before LoadManagers, which loads on activation, and the block destroys
        // the engine before Prefs is reset.
        engine::Prefs::SetStore(engine::SqliteStore::Open(folder.File()));
        engine::Engine engine;
        Managers m = LoadManagers();
        m.profile->coins = 1234567;
        m.profile->character = "Sir Hops";
        m.profile->tutorialComplete = true;
        m.profile->boughtSecondWorld = false;
        m.ranks->rank = 12;
        m.save->Save();

        // Read by a second connection while the game's store is still open: the save reached the disk.
        const auto onDisk = engine::SqliteStore::Open(folder.File());
        EXPECT_EQ(onDisk->GetInt(SaveKeys::PREFS_COIN, 0), 1234567);
        EXPECT_EQ(onDisk->GetString(SaveKeys::PREFS_SELECTED_CHARACTER, ""), "Sir Hops");
        // Flags are stored as 1 and 0; the fallback -1 separates a stored false from a missing
        // key.
        EXPECT_EQ(onDisk->GetInt(SaveKeys::PREFS_TUTORIAL_COMPLETE, -1), 1);
        EXPECT_EQ(onDisk->GetInt(SaveKeys::PREFS_PURCHASED_BURROWBY_PARK, -1), 0);
        EXPECT_EQ(onDisk->GetInt(SaveKeys::PREFS_CHALLENGE_RANK_GLIMMERTON, 0), 12);
    }
    engine::Prefs::Reset();  // the application ends

    engine::Prefs::SetStore(engine::SqliteStore::Open(folder.File()));
    {
        engine::Engine engine;
        // The new owners start from values that differ from all the saved ones, so the checks pass
        // only if activation loaded the file.
        Managers m = LoadManagers();
        EXPECT_EQ(m.profile->coins, 1234567);
        EXPECT_EQ(m.profile->character, "Sir Hops");
        EXPECT_TRUE(m.profile->tutorialComplete);
        EXPECT_FALSE(m.profile->boughtSecondWorld);
        EXPECT_EQ(m.ranks->rank, 12);
    }
    engine::Prefs::Reset();
}

}  // namespace
