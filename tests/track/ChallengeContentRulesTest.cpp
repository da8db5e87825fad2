// The ladder rule of the content check: a world's ladder asks only for what the pieces of its
// zones (and the runner itself) count.

#include "TrackFixture.h"

#include "challenges/ChallengeContentRules.h"
#include "challenges/ChallengeLadder.h"
#include "game_flow/GameTypes.h"
#include "platform/audio/AudioModule.h"
#include "platform/particles/Particles.h"

#include <set>

namespace {

using A = ChallengeAttribute;

// Builds tiny one-zone worlds and hand-made ladders, so a test can ask which attributes a piece
// yields and whether a ladder stays within them. Component types are registered after the base
// set-up and before a prefab is loaded, because the prefabs refer to their components by type
// name.
class ChallengeContentRulesTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        engine::RegisterParticleTypes();
        // The pickups name their sounds.
        engine::RegisterAudioTypes();
        RegisterGameTypes();
    }
    void TearDown() override { engine::Resources::ClearCache(); }

    // A world of one zone whose one segment holds `child`, with `candy` as the pool's candy kinds.
    std::set<A> ProducedBy(const nlohmann::json& child, const std::vector<nlohmann::json>& candy = {}) {
        // The child sits under a bare Segment named "Piece", the only template of the only zone,
        // so a difference between two results comes from the child or the candy kinds.
        AddPrefab("Piece", {{"name", "Piece"}, {"components", {{{"type", "Segment"}}}}, {"children", {child}}});
        ChallengeContentRules::Templates kinds;
        for (std::size_t i = 0; i < candy.size(); ++i) {
            const std::string name = "Kind" + std::to_string(i);
            AddPrefab(name, candy[i]);
            // Kinds are loaded as prefabs and passed beside the world, since the candy pool is not
            // part of the zone data.
            kinds.push_back(engine::Resources::Load<engine::Prefab>(name));
        }
        WorldZone world;
        world.zones = {MakeZone("Zone_Only", {{"primarySegmentTemplates", {"Piece"}}})};
        const std::set<A> produced = ChallengeContentRules::Produced(world, kinds);
        // Later calls reuse the names "Piece" and "Kind0" for other content, so the cached prefabs
        // must be dropped before the next case loads its own.
        engine::Resources::ClearCache();
        return produced;
    }

    static nlohmann::json Part(const nlohmann::json& components, const char* layer = "Default") {
        return {{"name", "Part"}, {"layer", layer}, {"components", components}};
    }

    // Deals the attributes out in threes, one ChallengeRankGroup for each three, then closes the
    // ladder with a placeholder group. Attribute k lands in groups[k / 3], at challenge k % 3 + 1.
    static ChallengeLadder LadderAsking(std::vector<A> attributes) {
        ChallengeLadder ladder;
        // The 2 on both sides cancels out, so the loop runs while i is below the attribute count;
        // an empty list yields just the closing placeholder.
        for (std::size_t i = 0; i + 2 < attributes.size() + 2; i += 3) {
            ChallengeRankGroup group = ChallengeRankGroup::Placeholder();
            // Past the end of the list this returns the group's current challenge1, which by then
            // is the real one set by make(i). Four attributes would therefore give a second group
            // asking for the fourth one three times.
            const auto make = [&](std::size_t k) {
                return k < attributes.size()
                           ? std::make_shared<const Challenge>("Count {target}", ChallengeContext::SingleRun,
                                                               attributes[k], 3)
                           : group.challenge1;
            };
            group.challenge1 = make(i);
            group.challenge2 = make(i + 1);
            group.challenge3 = make(i + 2);
            ladder.groups.push_back(group);
        }
        ladder.groups.push_back(ChallengeRankGroup::Placeholder());
        return ladder;
    }
};

// Runs the rule over the real scenes. The log is searched too, so an error that is logged but not
// counted in the return value still fails the test.
TEST_F(ChallengeContentRulesTest, TheShippedLaddersAskOnlyForWhatTheirWorldsOffer) {
    engine::LogCapture log;
    EXPECT_EQ(ChallengeContentRules::CheckScenes(), 0);
    for (const auto& entry : log.Entries()) {
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
    }
}

// Each row pairs one child with one attribute and says whether that attribute must be in the
// produced set. Several rows come in pairs that differ in a single property, to show which
// property decides.
TEST_F(ChallengeContentRulesTest, EachPieceCountsWhatTheRunnerGetsFromIt) {
    const nlohmann::json balloon = {{"name", "Balloon"}, {"components", {{{"type", "Balloon"}}}}};
    const nlohmann::json partyBalloon = {{"name", "PartyBalloon"},
                                         {"components", {{{"type", "Balloon"}, {"isPartyBalloon", true}}}}};
    struct Case {
        const char* what;
        nlohmann::json child;
        std::vector<nlohmann::json> candy;
        A counted;
        bool expected;
    };
    // Raised ground is told from the road by its height: a box centred at 0.5 and 1 high has its
    // top at 1, while the road's floor, centred at -0.5, tops out at 0. The slide bar and the low
    // barrier differ only in blockerType, and a balloon kind counts only when a CandySpawner is
    // there to place it.
    const std::vector<Case> cases = {
        {"a coin spawner", Part({{{"type", "CoinSpawner"}}}), {}, A::CollectCoin, true},
        {"a boost spawner", Part({{{"type", "BoostSpawner"}}}), {}, A::Boost, true},
        {"a candy spawner over a party balloon", Part({{{"type", "CandySpawner"}}}), {partyBalloon},
         A::PopPartyBalloon, true},
        {"... which is never an ordinary balloon", Part({{{"type", "CandySpawner"}}}), {partyBalloon},
         A::CollectBalloon, false},
        {"a candy spawner over a balloon", Part({{{"type", "CandySpawner"}}}), {balloon}, A::CollectBalloon, true},
        {"a balloon kind with no spawner to place it", Part({{{"type", "CoinSpawner"}}}), {balloon},
         A::CollectBalloon, false},
        {"a van's roof", Part({{{"type", "BoxCollider"}, {"isTrigger", true}},
                              {{"type", "ChallengeTrigger"}, {"triggerType", "Van"}}}),
         {}, A::JumpOntoVan, true},
        {"a slide bar", Part({{{"type", "BoxCollider"}}, {{"type", "Blocker"}, {"blockerType", "slide"}}}, "Obstacle"),
         {}, A::SlideUnderObstacle, true},
        {"a low barrier is no slide", Part({{{"type", "BoxCollider"}}, {{"type", "Blocker"}, {"blockerType", "normal"}}},
                                           "Obstacle"),
         {}, A::SlideUnderObstacle, false},
        {"a wall", Part({{{"type", "BoxCollider"}}, {{"type", "WallCollider"}}}), {}, A::Bounce, true},
        {"a confetti pile", Part({{{"type", "ConfettiPile"}}, {{"type", "SphereCollider"}, {"isTrigger", true}}}), {},
         A::CollectConfettiPile, true},
        {"raised ground", Part({{{"type", "BoxCollider"}, {"center", {0, 0.5, 0}}, {"size", {2, 1, 8}}}}, "Platform"),
         {}, A::DistanceRaisedGround, true},
        {"the road's own floor", Part({{{"type", "BoxCollider"}, {"center", {0, -0.5, 0}}, {"size", {6, 1, 72}}}},
                                      "Platform"),
         {}, A::DistanceRaisedGround, false},
        {"a music note emitter", {{"name", "Notes"}, {"tag", "MusicNoteSystem"}}, {}, A::CollectMusicNote, true},
        {"a coin spawner authored inactive", {{"name", "Off"}, {"active", false}, {"components", {{{"type", "CoinSpawner"}}}}},
         {}, A::CollectCoin, false},
        {"the runner's own jumps, on any track", {{"name", "Empty"}}, {}, A::Jump, true},
    };
    for (const Case& c : cases) {
        const std::set<A> produced = ProducedBy(c.child, c.candy);
        // Only the named attribute is looked up. Others may be present, as the runner's own moves
        // count on any track.
        EXPECT_EQ(produced.contains(c.counted), c.expected) << c.what;
    }
}

TEST_F(ChallengeContentRulesTest, AChallengeForSomethingTheWorldLacksIsAFaultNamingTheLadderAndTheChallenge) {
    // The set is written by hand, so this test depends on the ladder check alone and not on how
    // pieces are read.
    const std::set<A> produced = {A::Jump, A::Distance, A::CollectCoin};
    engine::LogCapture log;
    EXPECT_EQ(ChallengeContentRules::CheckLadder(LadderAsking({A::Jump, A::CollectCoin, A::Distance}),
                                                 "data/ChallengeLadder_Test.json", "Glimmerton", produced),
              0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // TouchDiscoBall has index 4, which is the second challenge of the second group, hence
    // groups[1].challenge2 below. The repeated Jump and CollectCoin are no fault.
    EXPECT_EQ(ChallengeContentRules::CheckLadder(LadderAsking({A::Jump, A::CollectCoin, A::Distance, A::Jump,
                                                               A::TouchDiscoBall, A::CollectCoin}),
                                                 "data/ChallengeLadder_Test.json", "Glimmerton", produced),
              1);
    // The same capture covers both checks. The first left no errors, so the single one here
    // belongs to the second ladder; the assertion also guards the back() call that follows.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    const std::string& text = log.Entries().back().text;
    for (const char* part : {"data/ChallengeLadder_Test.json", "groups[1].challenge2", "TouchDiscoBall", "Glimmerton"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
    }
}

}  // namespace
