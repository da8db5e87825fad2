/*
 * Exercises the content check that reads scene files and reports pickup templates that are missing
 * or unfit. The table test writes a complete game scene as JSON into a temporary resource root,
 * lets a callback change one part of it, and runs CheckAll, which returns the number of faults and
 * logs each as an error. The prefabs the scene names are registered in code, so just the scene
 * lies on disk. A separate test points the root back at the project's content and expects no
 * faults.
 */
#include "PickupsFixture.h"

#include "game_flow/GameTypes.h"
#include "pickups/PickupContentRules.h"
#include "platform/core/Log.h"
#include "platform/particles/Particles.h"
#include "platform/scene/ProjectSettings.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

// A scene folder of its own holding one game scene; the templates it names are made in code.
class PickupContentRulesTest : public PickupsFixture {
protected:
    void SetUp() override {
        PickupsFixture::SetUp();
        // Saved before the root is switched; TearDown restores it, and the shipped-content test
        // reads from it.
        oldRoot = engine::Resources::Root();
        // The test's name is part of the path, so two tests of this class running at the same time
        // do not overwrite each other's scene.
        root = std::filesystem::temp_directory_path() /
               ("lanes-pickup-rules-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root / "scenes");
        engine::Resources::SetRoot(root);
        // Carries both components the stinger rule asks for.
        AddPrefab("pickups/Stinger", {{"name", "Stinger"}, {"components", {{{"type", "TextProxy"}},
                                                                          {{"type", "ScoreStinger"}}}}});
        // A candy with no LODGroup anywhere, for the one case that needs such a pickup.
        AddPrefab("pickups/Bare", {{"name", "Bare"}, {"components", {{{"type", "Candy"}}}}});
        // The two balloons share a component type and differ only in isPartyBalloon, so the check
        // has to read that field to tell them apart.
        for (const auto& [name, component] : std::vector<std::pair<std::string, nlohmann::json>>{
                 {"Candy", {{"type", "Candy"}}},
                 {"Balloon", {{"type", "Balloon"}}},
                 {"PartyBalloon", {{"type", "Balloon"}, {"isPartyBalloon", true}}},
                 {"PartyHat", {{"type", "PartyHat"}}},
                 {"DiscoBall", {{"type", "DiscoBall"}}}}) {
            // The LODGroup sits on a child, so the check must look below the prefab's root to find
            // it.
            AddPrefab("pickups/" + name, {{"name", name}, {"components", {component}},
                                          {"children", {{{"name", "Model"}, {"components", {{{"type", "LODGroup"}}}}}}}});
        }
    }

    void TearDown() override {
        // The root is restored before the folder is deleted, so it never names a folder that is
        // gone.
        engine::Resources::SetRoot(oldRoot);
        std::error_code ec;
        // With an error code a failed deletion does not throw, and the base TearDown still runs.
        std::filesystem::remove_all(root, ec);
        // The shipped test loads the project's layers; they must not outlive it.
        PickupsFixture::TearDown();
    }

    // The game scene: a GameManager, a pool and the runner's magnets, as `spoil` leaves them.
    void WriteScene(const std::function<void(nlohmann::json&, nlohmann::json&, nlohmann::json&)>& spoil) {
        nlohmann::json game = {{"type", "GameManager"}, {"scoreStingerTemplate", "pickups/Stinger"}};
        // The order matters to the cases, which pick templates by index: 0 is the candy, 2 the
        // party balloon, 4 the disco ball.
        nlohmann::json pool = {{"type", "InstancePool"},
                               {"candyTemplates", {"pickups/Candy", "pickups/Balloon", "pickups/PartyBalloon",
                                                   "pickups/PartyHat", "pickups/DiscoBall"}}};
        // The layer is a bit mask, not a layer number. Cases use index 0 for the boost magnet and
        // 1 for the pickup magnet.
        nlohmann::json magnets = {{{"type", "CollectableMagnet"}, {"layer", 1u << kBoostLayer}},
                                  {{"type", "CollectableMagnet"}, {"layer", 1u << kPickupLayer}, {"mesh", "Runner/Aura"}}};
        // Runs before the scene is assembled, because the initializer below copies the three
        // values and later changes would not reach the file.
        spoil(game, pool, magnets);
        const nlohmann::json scene = {
            {"name", "Game"},
            {"roots", {{{"name", "GameManager"}, {"components", {game}}},
                       {{"name", "InstancePool"}, {"components", {pool}}},
                       {{"name", "Runner"}, {"children", {{{"name", "Magnets"}, {"components", magnets}}}}}}}};
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before CheckAll reads it. Opening it also truncates, so each case replaces the scene of
        // the one before.
        std::ofstream(root / "scenes" / "Game.json") << scene.dump();
    }

    std::filesystem::path oldRoot;
    std::filesystem::path root;
};

TEST_F(PickupContentRulesTest, TheShippedContentPasses) {
    engine::RegisterParticleTypes();
    RegisterGameTypes();
    // The root goes back first, so that the settings and scenes read next are the project's and
    // not those of the temporary folder.
    engine::Resources::SetRoot(oldRoot);
    // The shipped scene's layer masks are the project's.
    ASSERT_TRUE(engine::LoadProjectSettings());
    engine::LogCapture log;
    EXPECT_EQ(PickupContentRules::CheckAll(), 0) << (log.Entries().empty() ? "" : log.Entries()[0].text);
}

TEST_F(PickupContentRulesTest, EachMissingTemplateIsOneFaultNamingTheSceneAndField) {
    using Json = nlohmann::json;
    struct Case {
        const char* what;
        std::function<void(Json&, Json&, Json&)> spoil;
        int faults;
        const char* says;
    };
    // Each row gives the change, the number of faults and a piece of the first message. Leaving
    // only candy drops the other four templates and must give four faults, not one for the whole
    // list; its expected text is just the field name, which does not depend on which kind is
    // reported first.
    const std::vector<Case> cases = {
        {"a complete scene", [](Json&, Json&, Json&) {}, 0, ""},
        {"no stinger", [](Json& game, Json&, Json&) { game.erase("scoreStingerTemplate"); }, 1,
         "GameManager.scoreStingerTemplate is not set"},
        {"a stinger that is no prefab", [](Json& game, Json&, Json&) { game["scoreStingerTemplate"] = "pickups/Nope"; },
         1, "names no prefab"},
        {"a stinger without a ScoreStinger", [](Json& game, Json&, Json&) { game["scoreStingerTemplate"] = "pickups/Candy"; },
         1, "prefabs/pickups/Candy.json: the stinger template needs a ScoreStinger and a TextProxy"},
        {"no disco ball", [](Json&, Json& pool, Json&) { pool["candyTemplates"].erase(4); }, 1, "offers no disco ball"},
        {"no party balloon", [](Json&, Json& pool, Json&) { pool["candyTemplates"].erase(2); }, 1,
         "offers no party balloon"},
        {"only candy", [](Json&, Json& pool, Json&) { pool["candyTemplates"] = {"pickups/Candy"}; }, 4,
         "InstancePool.candyTemplates"},
        {"a candy that never hides", [](Json&, Json& pool, Json&) { pool["candyTemplates"][0] = "pickups/Bare"; }, 1,
         "prefabs/pickups/Bare.json: a candy-pool pickup without a LODGroup"},
        {"a pickup magnet without its aura", [](Json&, Json&, Json& magnets) { magnets[1].erase("mesh"); }, 1,
         "the CollectableMagnet on 'Magnets' pulls pickups but has no aura"},
        {"a boost magnet needs no aura", [](Json&, Json&, Json& magnets) { magnets[0].erase("mesh"); }, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteScene(c.spoil);
        engine::LogCapture log;
        EXPECT_EQ(PickupContentRules::CheckAll(), c.faults);
        // An assertion rather than an expectation, as the first log entry is read below and a
        // fault that logged nothing would leave none to read.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), c.faults);
        // A scene without faults has no message to compare.
        if (c.faults == 0) continue;
        const std::string& text = log.Entries()[0].text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find("[rule: "), std::string::npos) << text;
        // A fault names the file it lies in: the prefab when the template itself is unfit,
        // otherwise the scene. Searching backward from position 0 matches only at the start of the
        // text, so this is a prefix test.
        if (std::string(c.says).rfind("prefabs/", 0) != 0) {
            EXPECT_EQ(text.rfind("scenes/Game.json", 0), 0u) << text;
        }
    }
}

}  // namespace
