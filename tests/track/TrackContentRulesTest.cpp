/*
 * Feeds the content checks with worlds and segment templates built in code, and once with the
 * shipped content. A check returns its number of faults and logs an error for each, so a test
 * opens a LogCapture before the call, compares both counts and then searches the text for the
 * asset and the rule. World tests start from GoodWorld and spoil one thing, which is why a single
 * fault is expected. Tuning constants, cached resources and layer names are shared between tests,
 * so what a test changes has to be put back.
 */
#include "TrackFixture.h"

#include "game_flow/GameTypes.h"
#include "platform/object/Layers.h"
#include "platform/particles/Particles.h"
#include "track/TrackContentRules.h"

namespace {

class TrackContentRulesTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        engine::RegisterParticleTypes();
        RegisterGameTypes();
        AddPrefab("Scenery", {{"name", "Scenery"}});
        // A real prefab that Check's default pool list leaves out, so that a zone using it breaks
        // the pool rule and not a rule about missing assets.
        AddPrefab("Unpooled", {{"name", "Unpooled"}});
    }

    void TearDown() override {
        // The tuning constants may have been replaced by a test.
        GameConstants::ResetInstance();
        // UseConstants stores its replacement in Resources as well, so resetting the instance
        // alone could let the next test pick it up again.
        engine::Resources::ClearCache();
    }

    // A segment of obstacles: each entry is {x, z, top, kind} with kind "normal" or "slide".
    struct Piece {
        float x;
        float z;
        float top;
        const char* kind;
        float bottom = 0.0f;
    };
    static nlohmann::json SegmentWith(const std::string& name, const std::vector<Piece>& pieces,
                                      const nlohmann::json& extraChildren = nlohmann::json::array()) {
        nlohmann::json children = extraChildren;
        int i = 0;
        for (const Piece& p : pieces) {
            // The collider is centred halfway between bottom and top: a piece from 0 to 3 gets
            // height 3 and centre y 1.5. It is 1.6 wide, so pieces at x -2, 0 and 2 leave gaps of
            // just 0.4 between them, and 0.4 deep, so a piece at z 20 begins at 19.8.
            const float height = p.top - p.bottom;
            children.push_back({{"name", "Obstacle" + std::to_string(i++)},
                                {"layer", "Obstacle"},
                                {"position", {p.x, 0, p.z}},
                                {"components",
                                 {{{"type", "BoxCollider"},
                                   {"isTrigger", true},
                                   {"center", {0, p.bottom + height / 2, 0}},
                                   {"size", {1.6, height, 0.4}}},
                                  {{"type", "Blocker"}, {"blockerType", p.kind}}}}});
        }
        return {{"name", name}, {"components", {{{"type", "Segment"}}}}, {"children", children}};
    }

    int CheckTemplate(const std::string& name, const nlohmann::json& json) {
        AddPrefab(name, json);
        return TrackContentRules::CheckSegmentTemplate(*engine::Resources::Load<engine::Prefab>(name));
    }

    // Each part is there to satisfy a rule. Zone_First is ordered and has one slot for its one
    // template, so it ends. Zone_Last leaves segmentCount and randomizeSegments at their defaults,
    // which make a zone randomised and endless, as fits the last zone. The tutorial zone is
    // present because a world without one is a fault.
    WorldZone GoodWorld() {
        WorldZone world;
        world.zones = {MakeZone("Zone_First", {{"segmentCount", 1}, {"randomizeSegments", false},
                                               {"primarySegmentTemplates", {"SegA"}}}),
                       MakeZone("Zone_Last", {{"primarySegmentTemplates", {"SegA", "SegB"}}})};
        world.tutorialZone = MakeZone("Zone_Tut", {{"segmentCount", 1}, {"primarySegmentTemplates", {"SegC"}}});
        world.boostTransitionZone = MakeZone("Zone_Land", {{"primarySegmentTemplates", {"Land"}}});
        return world;
    }

    // The pool argument lists the scenery names that count as known. The label "test world" opens
    // the message of a fault that belongs to no single zone.
    int Check(const WorldZone& world, std::vector<std::string> pool = {"Scenery"}) {
        return TrackContentRules::CheckWorld(world, "test world", pool);
    }
};

TEST_F(TrackContentRulesTest, ShippedContentPassesEveryRule) {
    engine::LogCapture log;
    EXPECT_EQ(TrackContentRules::CheckAll(), 0) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(TrackContentRulesTest, AWellFormedWorldHasNoFault) {
    engine::LogCapture log;
    EXPECT_EQ(Check(GoodWorld()), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(TrackContentRulesTest, ZoneFaultsNameTheZoneAndTheRule) {
    struct Case {
        const char* what;
        // Applied to a fresh GoodWorld, and must break one rule without touching another, since
        // the loop expects exactly one fault.
        std::function<void(WorldZone&)> spoil;
        const char* rule;
    };
    const std::vector<Case> cases = {
        {"randomised zone without templates",
         [](WorldZone& w) { w.zones[1] = MakeZone("Zone_Empty", nlohmann::json::object()); },
         "randomised zones have a primary"},
        {"ordered zone with fewer templates than slots",
         [](WorldZone& w) {
             // Three slots but two templates leave the third slot with nothing to play.
             w.zones[0] = MakeZone("Zone_Short", {{"segmentCount", 3}, {"randomizeSegments", false},
                                                  {"primarySegmentTemplates", {"SegA", "SegB"}}});
         },
         "ordered zones fill their slots"},
        {"ordered last zone",
         [](WorldZone& w) {
             // One slot and one template fill up correctly, so being ordered in last place is the
             // only fault.
             w.zones[1] = MakeZone("Zone_Ordered", {{"segmentCount", 1}, {"randomizeSegments", false},
                                                    {"primarySegmentTemplates", {"SegA"}}});
         },
         "last zone randomised"},
        {"zone before the last that never ends",
         [](WorldZone& w) { w.zones[0] = MakeZone("Zone_Endless", {{"primarySegmentTemplates", {"SegA"}}}); },
         "zones end"},
        {"secondary probability without secondaries",
         [](WorldZone& w) {
             w.zones[1] = MakeZone("Zone_NoSecondary",
                                   {{"probabilityOfSecondary", 0.5}, {"primarySegmentTemplates", {"SegA"}}});
         },
         "secondaries"},
        {"ordered zone with a template it never plays",
         [](WorldZone& w) {
             // The reverse of Zone_Short: the single slot plays SegA and SegB is never reached.
             w.zones[0] = MakeZone("Zone_Long", {{"segmentCount", 1}, {"randomizeSegments", false},
                                                 {"primarySegmentTemplates", {"SegA", "SegB"}}});
         },
         "every template reachable"},
        {"ordered zone with secondaries",
         [](WorldZone& w) {
             // An ordered zone plays its primaries in turn, so SegB could not come up.
             w.zones[0] = MakeZone("Zone_Night", {{"segmentCount", 1}, {"randomizeSegments", false},
                                                  {"primarySegmentTemplates", {"SegA"}},
                                                  {"secondarySegmentTemplates", {"SegB"}}});
         },
         "every template reachable"},
        {"landing zone with secondaries",
         [](WorldZone& w) {
             w.boostTransitionZone = MakeZone("Zone_LandNight", {{"primarySegmentTemplates", {"Land"}},
                                                                  {"secondarySegmentTemplates", {"SegB"}}});
         },
         "every template reachable"},
        {"no tutorial zone", [](WorldZone& w) { w.tutorialZone = nullptr; }, "world zones"},
        {"scenery the pool does not know",
         [](WorldZone& w) {
             w.zones[1] = MakeZone("Zone_Dressed",
                                   {{"primarySegmentTemplates", {"SegA"}}, {"sceneryTemplates", {"Unpooled"}}});
         },
         "scenery known to the pool"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        WorldZone world = GoodWorld();
        c.spoil(world);
        EXPECT_EQ(Check(world), 1) << c.what;
        // Fatal, unlike the check above, because the next line reads the first entry.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << c.what;
        const std::string& text = log.Entries()[0].text;
        EXPECT_NE(text.find(std::string("[rule: ") + c.rule + "]"), std::string::npos) << c.what << ": " << text;
        // A missing tutorial zone has no file to point at, so that message starts with the world's
        // label instead.
        const bool namesAsset = text.find("data/Zone_") != std::string::npos || text.find("test world") == 0;
        EXPECT_TRUE(namesAsset) << c.what << ": " << text;
    }
}

TEST_F(TrackContentRulesTest, SceneryThatHoldsAPickupIsAFault) {
    // Deep in the piece, and a pickup type derived from the base: both must be found.
    AddPrefab("Baited", {{"name", "Baited"},
                         {"children",
                          {{{"name", "Shelf"},
                            {"children", {{{"name", "Coin"}, {"components", {{{"type", "CoinCollectable"}}}}}}}}}}});
    WorldZone world = GoodWorld();
    world.zones[1] = MakeZone("Zone_Baited",
                              {{"primarySegmentTemplates", {"SegA"}}, {"sceneryTemplates", {"Baited"}}});
    engine::LogCapture log;
    // Baited is passed as known to the pool, so the pickup inside it is the only fault left.
    EXPECT_EQ(Check(world, {"Scenery", "Baited"}), 1);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    const std::string& text = log.Entries()[0].text;
    for (const char* part : {"data/Zone_Baited.json", "'Baited'", "'Coin'", "[rule: scenery is dressing only]"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
    }
}

TEST_F(TrackContentRulesTest, ASceneryAnchorNeedsSceneryAtEveryRank) {
    AddPrefab("Anchored", {{"name", "Anchored"},
                           {"components", {{{"type", "Segment"}, {"sceneryRoot", "Anchor"}}}},
                           {"children", {{{"name", "Anchor"}}}}});
    WorldZone world = GoodWorld();
    // The primary scenery list is filled and the secondary one is missing. The template has an
    // anchor, so it needs a piece from whichever list applies at the player's rank.
    world.zones[1] = MakeZone("Zone_HalfDressed",
                              {{"primarySegmentTemplates", {"Anchored"}}, {"sceneryTemplates", {"Scenery"}}});
    engine::LogCapture log;
    EXPECT_EQ(Check(world), 1) << "secondarySceneryTemplates is empty";
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_NE(log.Entries()[0].text.find("secondarySceneryTemplates"), std::string::npos);
}

TEST_F(TrackContentRulesTest, ATemplateWithoutSegmentIsAFault) {
    engine::LogCapture log;
    EXPECT_EQ(CheckTemplate("Bare", {{"name", "Bare"}}), 1);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_NE(log.Entries()[0].text.find("prefabs/Bare.json"), std::string::npos);
    EXPECT_NE(log.Entries()[0].text.find("[rule: segments carry a Segment]"), std::string::npos);
}

// The pools build ahead for so many figures and candies a segment: a template with more would
// clone them in a run.
TEST_F(TrackContentRulesTest, MoreThanThePoolsBuildAheadForASegmentIsAFault) {
    // Builds a segment with the spots one level down, under a Street child, so the check has to
    // count through the tree and not just the root's children.
    const auto street = [](const std::string& name, const std::vector<std::pair<const char*, int>>& spots) {
        nlohmann::json children = nlohmann::json::array();
        for (const auto& [type, count] : spots) {
            for (int i = 0; i < count; ++i) children.push_back({{"name", type}, {"components", {{{"type", type}}}}});
        }
        return nlohmann::json{{"name", name},
                              {"components", {{{"type", "Segment"}}}},
                              {"children", {{{"name", "Street"}, {"children", children}}}}};
    };
    // Read from the classes, so the cases move with the limits when a pool is resized.
    const int figures = SegmentManager::kFigureSpotsPerSegment;
    const int candies = InstancePool::kCandySpotsPerSegment;
    const int coins = InstancePool::kCoinSpotsPerSegment;
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> spots;
        int faults;
        const char* what;
    };
    // Both figure types draw on one limit: AtMost holds figures - 1 spawns plus one dance floor,
    // which is exactly the limit and passes, and Crowded has one spawn more and fails. Candies and
    // coins have limits of their own, each tried at the limit and one above.
    const std::vector<Case> cases = {
        {"AtMost",
         {{"NPCCharacterSpawn", figures - 1}, {"DanceFloorNPC", 1}, {"CandySpawner", candies}, {"CoinSpawner", coins}},
         0,
         ""},
        {"Crowded", {{"NPCCharacterSpawn", figures}, {"DanceFloorNPC", 1}}, 1, "figure spots"},
        {"Sweet", {{"CandySpawner", candies + 1}}, 1, "candy spawners"},
        {"Rich", {{"CoinSpawner", coins + 1}}, 1, "coin spawners"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        EXPECT_EQ(CheckTemplate(c.name, street(c.name, c.spots)), c.faults);
        ASSERT_EQ(log.Count(engine::LogLevel::Error), c.faults);
        if (c.faults == 0) continue;
        EXPECT_NE(log.Entries()[0].text.find(std::string("prefabs/") + c.name + ".json"), std::string::npos);
        EXPECT_NE(log.Entries()[0].text.find(c.what), std::string::npos);
        EXPECT_NE(log.Entries()[0].text.find("[rule: pooled contents]"), std::string::npos);
    }
}

TEST_F(TrackContentRulesTest, AnObstacleWithoutAVolumeIsAFault) {
    engine::LogCapture log;
    // The Blocker sits on a child with no BoxCollider, so nothing marks the space it takes up.
    const nlohmann::json ghost = {{"name", "Ghost"},
                                  {"components", {{{"type", "Segment"}}}},
                                  {"children", {{{"name", "Barrier"}, {"components", {{{"type", "Blocker"}}}}}}}};
    EXPECT_EQ(CheckTemplate("Ghost", ghost), 1);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_NE(log.Entries()[0].text.find("prefabs/Ghost.json"), std::string::npos);
    EXPECT_NE(log.Entries()[0].text.find("'Barrier' has no collider"), std::string::npos);
}

TEST_F(TrackContentRulesTest, AWorldWithAnImpassableSegmentNamesTheAssetTheZoneAndTheRow) {
    // Walls of height 3 stand in all three lanes at the same z, so the row cannot be passed by
    // changing lanes.
    AddPrefab("Wall3", SegmentWith("Wall3", {{-2, 20, 3, "normal"}, {0, 20, 3, "normal"}, {2, 20, 3, "normal"}}));
    WorldZone world = GoodWorld();
    world.zones[1] = MakeZone("Zone_Walled", {{"startSpeed", 18}, {"primarySegmentTemplates", {"SegA", "Wall3"}}});
    engine::LogCapture log;
    EXPECT_EQ(Check(world), 1) << "one fault per template and zone";
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    const std::string& text = log.Entries()[0].text;
    // The row is reported at its near face: 20 less half the 0.4 depth is 19.8. The speed comes
    // from the zone's startSpeed, since a jump's reach is judged for a zone and not for the
    // template alone.
    for (const char* part : {"prefabs/Wall3.json", "row z 19.8", "Zone_Walled", "18 u/s", "[rule: passable rows]",
                             "out of a jump's reach"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
    }
}

TEST_F(TrackContentRulesTest, ABoostSectionShorterThanTheLiveSegmentsIsAFault) {
    // Two is one fewer than the three segments the track keeps live.
    UseConstants({{"boostSegmentCount", 2}});
    engine::LogCapture log;
    EXPECT_EQ(TrackContentRules::CheckBoostSegmentCount(), 1);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_NE(log.Entries()[0].text.find("boostSegmentCount 2"), std::string::npos);
}

TEST_F(TrackContentRulesTest, TheTagsAndLayersTheGameNamesAreDefined) {
    EXPECT_EQ(TrackContentRules::CheckTagsAndLayers(), 0);
    // Blanks the name of layer 12, Obstacle. Layer names are global, so the project settings are
    // loaded again at the end of the test.
    engine::LayerMask::SetLayerName(12, "");
    engine::LogCapture log;
    EXPECT_EQ(TrackContentRules::CheckTagsAndLayers(), 1);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_NE(log.Entries()[0].text.find("\"Obstacle\""), std::string::npos);
    engine::LoadProjectSettings();
}

}  // namespace
