// The passability proof on small fixture segments, each passing or failing for a named reason, the
// shipped content passing, and the game's tutorial guard.

#include "FixtureSegments.h"
#include "TrackFixture.h"

#include "game_flow/GameTypes.h"
#include "platform/particles/Particles.h"
#include "track/PassabilityProof.h"
#include "track/RunnerModel.h"
#include "track/SegmentGeometry.h"
#include "track/TrackPassability.h"

#include <optional>

namespace {

using namespace FixtureSegments;

// Holds the runner's measured body and the motion model made from it, and turns lists of pieces
// into geometry the proof can read. Tests then state a speed and expect a pass or a particular
// reason for failure.
class PassabilityProofTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        engine::RegisterParticleTypes();
        RegisterGameTypes();
        std::string why;
        body = RunnerModel::BodyOfGameScene(why);
        // A fatal failure here keeps the test body from running, and it stops the next line from
        // dereferencing an empty optional.
        ASSERT_TRUE(body.has_value()) << why;
        // The model takes the game's own fly height and fixed time step, so proofs follow the
        // timing the game runs with.
        model.emplace(*body, GameConstants::Instance().BoostFlyHeight(), engine::Time::fixedDeltaTime());
    }

    void TearDown() override { engine::Resources::ClearCache(); }

    // Give each geometry its own name within a test: prefabs are cached by name until TearDown.
    SegmentGeometry Geometry(const std::string& name, const std::vector<Json>& pieces) {
        AddPrefab(name, SegmentOf(name, pieces));
        return SegmentGeometry::FromTemplate(*engine::Resources::Load<engine::Prefab>(name));
    }

    // The first failing lane's verdict, or a pass from every lane.
    PassabilityProof::Verdict Prove(const SegmentGeometry& g, float speed,
                                    PassabilityProof::Way way = PassabilityProof::Way::Settled) const {
        const PassabilityProof proof(*model);
        PassabilityProof::Verdict last;
        // A segment passes only if the proof succeeds for each of the three lanes. The first
        // failure is returned at once so that its reason reaches the test message.
        for (int lane = 0; lane < 3; ++lane) {
            last = proof.Prove(g, TrackPassability::Steady(speed), {way, lane});
            if (!last.passed) return last;
        }
        return last;
    }

    std::optional<RunnerModel::Body> body;
    // Optional because it can only be built in SetUp, once the body is known.
    std::optional<RunnerModel> model;
};

// Each failing case must fail for its own reason, matched as a part of the verdict's text, so a
// segment rejected on other grounds still fails the test. Passing cases carry nullptr and sit
// beside similar failing ones.
TEST_F(PassabilityProofTest, FixtureSegmentsPassOrFailForTheirReason) {
    struct Case {
        const char* what;
        std::vector<Json> pieces;
        float speed;
        const char* reason;  // nullptr: passes
    };
    // The middle lane is the only open one. Between the barrier's top at 1.0 and the overhead's
    // underside at 1.65 just 0.65 is free, too little for the runner to pass through in a jump.
    std::vector<Json> underOverhead = Walls("Side", {-2.0f, 2.0f}, 40.0f);
    underOverhead.push_back(Block("Low", 0, 40, 0.0f, 1.0f, 0.4f));
    underOverhead.push_back(Block("Over", 0, 40, 1.65f, 3.0f, 0.4f));
    // The first row ends at 30.6 and the second starts at 31.2, which leaves 0.6 units. The first
    // is open on the right and the second on the left; at 26 u/s those 0.6 units last about 0.02
    // s, far below the 0.28 s a lane change needs.
    std::vector<Json> twoRows = Walls("A", {-2.0f, 0.0f}, 30.0f);
    for (Json& j : Walls("B", {0.0f, 2.0f}, 31.2f)) twoRows.push_back(j);
    // The counterpart of DeckByStep: side walls again, but the deck is at 2.9 and no step leads up
    // to it.
    std::vector<Json> noStep = Walls("Side", {-2.0f, 2.0f}, 30.0f, 20.0f);
    noStep.push_back(Block("Front", 0, 30, 0.0f, 2.8f, 0.4f));
    noStep.push_back(Floor("Deck", 0, 30, 2.9f, 20.0f));
    const std::vector<Case> cases = {
        {"a low block across every lane, 20 long", {Block("Long", 0, 30, 0.0f, 1.0f, 20.0f, "normal", 6.0f)}, 15.0f,
         "a jump stays above its top 1.00"},
        {"two rows of tall blocks 0.6 apart with no lane free in both", twoRows, 26.0f,
         "no lane is free for 0.6 units at 26 u/s: a lane change needs 0.28 s"},
        {"a low barrier under an overhead block in the only open lane", underOverhead, 15.0f,
         "hits the overhead piece at 1.65"},
        {"a long slide bar across every lane: the slide is kept going",
         {Block("Bar", 0, 30, 0.9f, 2.0f, 20.0f, "slide", 6.0f)}, 15.0f, nullptr},
        {"a long block high enough to run under", {Block("Roof", 0, 30, 1.65f, 3.0f, 20.0f, "normal", 6.0f)}, 15.0f,
         nullptr},
        {"a long block too low to run under", {Block("Roof", 0, 30, 1.5f, 3.0f, 20.0f, "normal", 6.0f)}, 15.0f,
         "no lane has a way through"},
        {"a deck reached by a step", DeckByStep(), 20.0f, nullptr},
        {"a deck out of a jump's reach", noStep, 20.0f, "out of a jump's reach"},
        {"three tall blocks side by side", Walls("W", {-2.0f, 0.0f, 2.0f}, 20.0f), 11.0f, "out of a jump's reach"},
        {"tall blocks staggered by 0.6, each lane closed while the next one is",
         {Block("L", -2, 20, 0.0f, 3.0f, 0.4f), Block("M", 0, 20.6f, 0.0f, 3.0f, 0.4f),
          Block("R", 2, 21.2f, 0.0f, 3.0f, 0.4f)},
         15.0f, "no lane is free for"},
        {"tall blocks staggered by 10 units",
         {Block("L", -2, 20, 0.0f, 3.0f, 0.4f), Block("M", 0, 30, 0.0f, 3.0f, 0.4f),
          Block("R", 2, 40, 0.0f, 3.0f, 0.4f)},
         15.0f, nullptr},
        {"raised ground up to the segment's end", {Floor("Raised", 0, 60, 0.8f, 12.0f, 7.0f)}, 15.0f,
         "no way through ends on the ground"},
        {"a barrier and a tall slide bar in the only open lane",
         [] {
             // The barrier covers z 20 to 20.4 and the bar 20.3 to 20.6, so they overlap. Sliding
             // under the bar's 0.9 edge runs into the barrier, and jumping the barrier runs into
             // the bar, which reaches up to 3.0.
             std::vector<Json> pieces = Walls("Side", {-2.0f, 2.0f}, 20.0f);
             pieces.push_back(Block("Low", 0, 20, 0.0f, 1.0f, 0.4f));
             pieces.push_back(Block("Bar", 0, 20.3f, 0.9f, 3.0f, 0.3f, "slide"));
             return pieces;
         }(),
         15.0f, "a jump over the 1.00 top hits the slide bar"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The running number keeps the prefab names apart, so no case is handed the cached segment
        // of an earlier one.
        const SegmentGeometry g = Geometry("Fixture" + std::to_string(n++), c.pieces);
        const PassabilityProof::Verdict v = Prove(g, c.speed);
        if (c.reason == nullptr) {
            EXPECT_TRUE(v.passed) << c.what << ": " << v.why;
        } else {
            EXPECT_FALSE(v.passed) << c.what;
            EXPECT_NE(v.why.find(c.reason), std::string::npos) << c.what << ": " << v.why;
        }
    }
}

// The hurdle is 6 wide and centred, so it spans the three lanes and cannot be avoided by changing
// lane. The speeds are read from the zones themselves, so a retuned zone is covered without
// touching the test.
TEST_F(PassabilityProofTest, AJumpClearsA18UnitBlockAtEveryZoneSpeed) {
    const SegmentGeometry g = Geometry("Hurdle", {Block("Hurdle", 0, 30, 0.0f, 1.8f, 0.6f, "normal", 6.0f)});
    // A set, because zones may share a start speed and one proof for each distinct speed is
    // enough.
    std::set<float> speeds;
    for (const char* world : {"Glimmerton", "BurrowbyPark"}) {
        for (const char* zone : {"Start", "Tutorial", "Landing"}) {
            speeds.insert(engine::Resources::Load<Zone>(std::string("Zone_") + world + "_" + zone)->StartSpeed());
        }
    }
    for (const char* zone : {"Zone_Glimmerton_Streets", "Zone_Glimmerton_Rush", "Zone_Glimmerton_Gauntlet",
                             "Zone_BurrowbyPark_Meadow", "Zone_BurrowbyPark_Party", "Zone_BurrowbyPark_Finale"}) {
        speeds.insert(engine::Resources::Load<Zone>(zone)->StartSpeed());
    }
    // Twelve zones are read. Too few distinct speeds would make the loop below prove little.
    ASSERT_GE(speeds.size(), 5u);
    for (const float speed : speeds) {
        const PassabilityProof::Verdict v = Prove(g, speed);
        EXPECT_TRUE(v.passed) << speed << " u/s: " << v.why;
        // Must hold before front() is read. A pass without a swipe would mean the hurdle was not
        // in the way.
        ASSERT_FALSE(v.witness.swipes.empty()) << speed << " u/s";
        EXPECT_EQ(v.witness.swipes.front().move, RunnerModel::Move::Jump) << PassabilityProof::Describe(v.witness);
    }
    // Taller than a jump reaches, it is a wall.
    EXPECT_FALSE(Prove(Geometry("Tower", {Block("Tower", 0, 30, 0.0f, 2.7f, 0.6f, "normal", 6.0f)}), 11.0f).passed);
}

TEST_F(PassabilityProofTest, ALaneChangeBetweenTwoRowsNeedsTheRoomTheSpeedLeaves) {
    // Free on the right at the first row, in the middle at the second: one lane change between them.
    const float speed = 20.0f;
    const auto rows = [&](float gap) {
        return Geometry("Gap" + std::to_string(static_cast<int>(gap * 100)), LaneChangeRows(gap));
    };
    // Both start at -1, meaning not found, so the assertions after the scan can tell when it never
    // failed or never passed.
    float widest = -1.0f;
    float narrowest = -1.0f;
    // Scans from narrow to wide and stops at the first pass. That leaves the narrowest passing gap
    // and, one step of 0.1 below it, the widest failing one.
    for (float gap = 0.2f; gap < 8.0f; gap += 0.1f) {
        if (Prove(rows(gap), speed).passed) {
            narrowest = gap;
            break;
        }
        widest = gap;
    }
    ASSERT_GT(narrowest, 0.0f) << "no gap up to 8 units lets the runner change lanes";
    ASSERT_GT(widest, 0.0f) << "even the narrowest gap passed";
    // The collider is 0.8 deep and the track moves 0.4 units a step at 20 u/s; the runner must be
    // clear of one lane's block and inside the next lane's gap, which the lane lerp does in a few steps.
    EXPECT_GT(narrowest, model->body().size.z);
    // The upper bound is the collider's depth plus the distance the track covers during one full
    // lane change. Needing more than that would mean the proof is stricter than the motion it
    // models.
    EXPECT_LT(narrowest, model->body().size.z + model->LaneChangeSeconds() * speed);
    // Proved again at the failing edge of the scan, to check that the gap is refused for lack of
    // time to change lane and not for something else.
    const PassabilityProof::Verdict tooNarrow = Prove(rows(widest), speed);
    EXPECT_NE(tooNarrow.why.find("no lane is free for"), std::string::npos) << tooNarrow.why;
    EXPECT_NE(tooNarrow.why.find("a lane change needs"), std::string::npos) << tooNarrow.why;
}

// The car is 20 long and 1.0 high. At 15 u/s a parked one takes 20 / 15 = 1.33 s to pass, longer
// than a jump stays above it; driving at the same speed it closes at 30 u/s and is gone in 0.67 s.
TEST_F(PassabilityProofTest, AVehicleDrivingTowardTheRunnerPassesUnderAJumpFaster) {
    // A long low car across every lane: parked, a jump cannot clear it; driving toward the runner at
    // the track's speed, it passes under the same jump twice as fast.
    const SegmentGeometry parked = Geometry("ParkedCar", {Car(false)});
    const SegmentGeometry driving = Geometry("DrivingCar", {Car(true)});
    // Without this, a vehicle read as a plain obstacle would only show up as a puzzling verdict
    // below.
    ASSERT_TRUE(driving.HasVehicles());
    EXPECT_FALSE(Prove(parked, 15.0f).passed);
    const PassabilityProof::Verdict v = Prove(driving, 15.0f);
    EXPECT_TRUE(v.passed) << v.why;
    EXPECT_TRUE(Prove(driving.WithoutVehicles(), 15.0f).passed) << "switched off, the car is not there at all";
}

// Proves the shipped zones of both worlds at once, so a change to a segment, a zone's speed or the
// runner's motion that closes off the way through shows up here.
TEST_F(PassabilityProofTest, TheShippedWorldsPassEveryCase) {
    TrackPassability passability(*model);
    for (const char* world : {"Glimmerton", "BurrowbyPark"}) {
        const std::string prefix = std::string("Zone_") + world + "_";
        WorldZone w;
        const std::vector<std::string> names = std::string(world) == "Glimmerton"
                                                   ? std::vector<std::string>{"Start", "Streets", "Rush", "Gauntlet"}
                                                   : std::vector<std::string>{"Start", "Meadow", "Party", "Finale"};
        for (const std::string& z : names) w.zones.push_back(engine::Resources::Load<Zone>(prefix + z));
        // The tutorial and landing zones are not in the zones list; they have fields of their own
        // and must be set for their cases to be included.
        w.tutorialZone = engine::Resources::Load<Zone>(prefix + "Tutorial");
        w.boostTransitionZone = engine::Resources::Load<Zone>(prefix + "Landing");
        const auto cases = passability.CasesOf(w);
        // Guards against an empty pass: with few or no cases the loop below would succeed without
        // proving anything.
        EXPECT_GT(cases.size(), 100u) << world;
        for (const auto& r : passability.Prove(cases)) {
            EXPECT_TRUE(r.verdict.passed) << TrackPassability::FaultText(r);
        }
    }
}

}  // namespace
