// The passability proof tied to the game: every passing shipped template's witness (its swipes and
// where to make them) played through the real game scene, headless, that template alone at its
// zone's top speed. A witness that dies means the proof's runner moves unlike the game's.

#include <gtest/gtest.h>

#include "FixtureSegments.h"

#include "game_flow/GameConstants.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameTypes.h"
#include "pickups/SodaBoost.h"
#include "platform/app/Platform.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/FieldContext.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Prefs.h"
#include "profile/PlayerManager.h"
#include "runner/InGameCharacter.h"
#include "track/PassabilityProof.h"
#include "track/RunnerModel.h"
#include "track/SegmentManager.h"
#include "track/TrackPassability.h"
#include "track/Zone.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Session steps the engine by this much, so 60 calls make one second of game time. The proof's
// model is built with engine::Time::fixedDeltaTime() instead, so a swipe may fall on a slightly
// different spot than in the proof.
constexpr float kFrame = 1.0f / 60.0f;
// Zones name their templates by string, so Session registers a prefab under this name before any
// zone that uses it is built.
constexpr const char* kBlank = "WitnessBlank";

// One template to play: the proof's witness at the template's top speed.
struct Play {
    // Shared ownership matters here: the play outlives the platform its template was loaded in,
    // and later sessions still read its name and its pieces.
    std::shared_ptr<engine::Prefab> prefab;
    float speed = 0.0f;
    // True when the proved case had vehicles on and the template really has some. It decides how
    // many blanks go before the template.
    bool vehicles = false;
    // Holds the lane to enter in, the z where the witness starts and the swipes, each with the z
    // at which it is made.
    PassabilityProof::Witness witness;
};

// Fills a Zone from JSON through its registered fields. The type lookup is dereferenced unchecked,
// so RegisterGameTypes() must have run first.
std::shared_ptr<Zone> MakeZone(const std::string& name, const nlohmann::json& json) {
    auto zone = std::make_shared<Zone>();
    engine::FieldContext ctx(name);
    engine::TypeRegistry::ReadFields(*engine::TypeRegistry::Instance().Find<Zone>(), zone.get(), json, ctx, "Zone");
    zone->SetName(name);
    return zone;
}

// Gathers a world as the game ships it, by resource name: "BurrowbyPark" and "Party" give
// "Zone_BurrowbyPark_Party". A name other than "Glimmerton" takes the second list, so a third
// world would need a branch of its own.
WorldZone ShippedWorld(const std::string& world) {
    const std::string prefix = "Zone_" + world + "_";
    const std::vector<std::string> names = world == "Glimmerton"
                                               ? std::vector<std::string>{"Start", "Streets", "Rush", "Gauntlet"}
                                               : std::vector<std::string>{"Start", "Meadow", "Party", "Finale"};
    WorldZone w;
    for (const std::string& z : names) w.zones.push_back(engine::Resources::Load<Zone>(prefix + z));
    w.tutorialZone = engine::Resources::Load<Zone>(prefix + "Tutorial");
    w.boostTransitionZone = engine::Resources::Load<Zone>(prefix + "Landing");
    return w;
}

// Proves the cases of both worlds and keeps one play per template name. Cases that fail are passed
// over, so a template with no passing case is simply absent from the result. It expects a live
// platform with the game types registered, which Witnesses provides.
std::vector<Play> ProvedWitnesses(PassabilityProof::Way way) {
    std::string why;
    // The runner's measurements come from the game scene itself, so the proof and the played run
    // start from the same body. Without them the test is marked failed and the list is empty.
    const std::optional<RunnerModel::Body> body = RunnerModel::BodyOfGameScene(why);
    EXPECT_TRUE(body.has_value()) << why;
    if (!body) return {};
    const RunnerModel model(*body, GameConstants::Instance().BoostFlyHeight(), engine::Time::fixedDeltaTime());
    TrackPassability passability(model);
    // Being keyed by name, the map hands the plays out in name order, which keeps the sequence of
    // zones the same from run to run.
    std::map<std::string, Play> best;
    for (const char* world : {"Glimmerton", "BurrowbyPark"}) {
        for (const auto& r : passability.Prove(passability.CasesOf(ShippedWorld(world)))) {
            const auto& c = r.what;
            // A play has a single speed, so cases where the speed changes along the way are left
            // out, as are those entered in another way than the one asked for.
            if (!r.verdict.passed || !c.speed.Steady() || c.entry.way != way) continue;
            // A case can have vehicles switched on for a template that holds none. Asking the
            // geometry as well keeps such a template from getting a second blank it has no use
            // for.
            const bool vehicles = c.vehicles && passability.GeometryOf(*c.prefab, true).HasVehicles();
            // The lookup creates an empty entry for a new name. Its null prefab marks it as
            // unfilled, and it already counts in best.size(): the first template found prefers
            // lane 1, the second lane 2, the third lane 0.
            Play& p = best[c.prefab->assetName()];
            // The fastest, with vehicles; among equals a different lane for each template.
            const int lane = static_cast<int>(best.size() % 3);
            // Speed decides first, then vehicles, then the lane. With 20 u/s stored, a case at 25
            // replaces it and one at 15 does not; another at 20 does so if it adds vehicles, or if
            // vehicles are equal and it enters in the preferred lane.
            const bool better = !p.prefab || c.speed.to > p.speed ||
                                (c.speed.to == p.speed && (vehicles > p.vehicles ||
                                                           (vehicles == p.vehicles && c.entry.lane == lane)));
            if (better) p = {c.prefab, c.speed.to, vehicles, r.verdict.witness};
        }
    }
    std::vector<Play> plays;
    for (auto& [name, p] : best) plays.push_back(std::move(p));
    return plays;
}

// Each template's passing witness at the fastest steady speed it is run at, its vehicles on; proved
// in a game platform of its own.
std::vector<Play> Witnesses(PassabilityProof::Way way) {
    // Declared outside the inner block so that the plays survive the platform that proved them.
    std::vector<Play> plays;
    {
        // The braces end this platform before a Session creates its own.
        engine::Platform platform(engine::PlatformConfig{});
        RegisterGameTypes();
        plays = ProvedWitnesses(way);
    }
    // Clears what the proof's platform may have left in the preferences, so that the sessions
    // start from a fresh save.
    engine::Prefs::Reset();
    return plays;
}

// Turns a move of the witness into the call on the runner that carries it out. None is a legal
// move and leaves the runner alone.
void Swipe(InGameCharacter& runner, RunnerModel::Move move) {
    switch (move) {
        case RunnerModel::Move::Left: runner.MoveLeft(); break;
        case RunnerModel::Move::Right: runner.MoveRight(); break;
        case RunnerModel::Move::Jump: runner.Jump(); break;
        case RunnerModel::Move::Slide: runner.Slide(); break;
        case RunnerModel::Move::None: break;
    }
}

// Boosts would fly the runner over what it has to prove.
void DropBoosts() {
    // Switches the boosts off instead of destroying them. Segments laid later bring boosts of
    // their own, which is why Frames calls this again and again.
    std::vector<SodaBoost*> boosts;
    engine::GameObject::FindObjectsOfType<SodaBoost>(boosts, false);
    for (SodaBoost* b : boosts) b->gameObject().SetActive(false);
}

// The real game scene with a fresh in-memory save whose tutorial is done, the track built from
// `world` and the run started.
class Session {
public:
    // `build` makes the track's world once the game's types and assets are in place.
    explicit Session(const std::function<WorldZone()>& build, bool tutorialDone = true) {
        // A fixed seed makes the random draws repeat, so a witness that dies can be played again
        // the same way.
        config.seed = 7;
        platform.emplace(config);
        // Prefabs and zones are read from JSON by type name, so the types have to be known before
        // the blank below and before build().
        RegisterGameTypes();
        // An obstacle-free stretch 72 units long. The ground box is centred at y -0.5 with height
        // 1, so its top lies at y 0; centred at z 36 with length 72, it spans the segment from z 0
        // to 72, and it is 7 wide.
        engine::Resources::Add<engine::Prefab>(
            kBlank, engine::Prefab::FromJson(kBlank,
                                             {{"name", kBlank},
                                              {"components", {{{"type", "Segment"}, {"length", 72}}}},
                                              {"children",
                                               {{{"name", "Ground"},
                                                 {"layer", "Platform"},
                                                 {"components",
                                                  {{{"type", "BoxCollider"}, {"isTrigger", true},
                                                    {"center", {0, -0.5, 36}}, {"size", {7, 1, 72}}}}}}}}},
                                             "WitnessBlank.json"));
        // Called here and not by the test beforehand, because the zones need the registered types
        // and name the blank added just above.
        const WorldZone world = build();
        EXPECT_NE(engine::SceneManager::LoadScene("CycleTest"), nullptr);
        // Set before the first frame, since the track picks its zones by it: with false, the
        // tutorial zone is played too.
        if (PlayerManager* profile = PlayerManager::Instance()) profile->IsTutorialComplete = tutorialDone;
        track = SegmentManager::Instance();
        EXPECT_NE(track, nullptr);
        if (track != nullptr) {
            // All worlds of the scene get the same zones, so the test's track is played whichever
            // world is current. Just these three fields are replaced; the rest of each world stays
            // as the scene has it.
            for (WorldZone& w : track->_worldZones) {
                w.zones = world.zones;
                w.tutorialZone = world.tutorialZone;
                w.boostTransitionZone = world.boostTransitionZone;
            }
        }
        // Gives the scene's objects two frames to start before the runner is looked up and the run
        // begins.
        Frames(2);
        runner = InGameCharacter::Instance();
        EXPECT_NE(runner, nullptr);
        if (GameManager* game = GameManager::Instance()) game->StartGame();
    }
    ~Session() {
        // The platform goes first, so that nothing in it can write to the preferences after they
        // are reset.
        platform.reset();
        engine::Prefs::Reset();
    }

    // Steps the game n frames. The frame count runs on between calls, so a caller stepping one
    // frame at a time still has the boosts dropped on each tenth frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform->engine().Step(kFrame);
            if (++frames % 10 == 0) DropBoosts();
        }
    }
    // A missing runner counts as dead, which ends the waiting loops before they reach code that
    // uses the pointer unchecked.
    bool Dead() const { return runner == nullptr || runner->CurrentMotion() == CharacterMotion::dead; }
    // How far into `segment` the runner is.
    float Into(const Segment& segment) const {
        // Negative while the runner is still short of the segment: with the runner at z 0 and the
        // segment's start at z 40 it is -40. Both are world positions, so it holds whether the
        // runner or the track does the moving.
        return runner->transform().position().z - segment.transform().position().z;
    }
    // Swipes toward `lane` until the runner is there.
    void SteerTo(int lane) {
        // Compares the lane the runner is bound for and makes at most one swipe per call. Going
        // from lane 0 to lane 2 therefore takes two calls, and callers repeat it once a frame.
        const int target = static_cast<int>(runner->targetPosition);
        if (target < lane) runner->MoveRight();
        if (target > lane) runner->MoveLeft();
    }

    engine::PlatformConfig config;
    // Optional so that the constructor can fill in the config first and the destructor can end the
    // platform before the preferences are reset.
    std::optional<engine::Platform> platform;
    // This and the runner belong to the scene, so both pointers are good only while the platform
    // lives.
    SegmentManager* track = nullptr;
    InGameCharacter* runner = nullptr;
    int frames = 0;
};

// The live segment of `zone` at `index`, or nullptr.
Segment* LiveSegment(const SegmentManager& track, const Zone* zone, int index) {
    // Zone and index together pick out one slot. A template name would not do, since the blank
    // fills slots in many zones. References to segments that are gone give null and are skipped.
    for (const auto& ref : track.CurrentSegments()) {
        Segment* s = ref.Get();
        if (s != nullptr && s->GetZone().get() == zone && s->ZoneSegmentIndex() == index) return s;
    }
    return nullptr;
}

// Steers into the witness's lane on the blank before `segment`, then plays the witness on it; "" when
// the runner came through, else where it died.
std::string PlayWitness(Session& session, const Play& play, const Segment& segment) {
    // Steering stops 8 units before the segment, so the witness's own swipes are the only ones
    // from there on. A 72-unit blank found at -71 leaves 63 units to change lanes, over two
    // seconds even at 28 u/s.
    while (session.Into(segment) < -8.0f && !session.Dead()) {
        session.SteerTo(play.witness.entry.lane);
        session.Frames(1);
    }
    // Index of the swipe due next, and so also the number already made, which the failure text
    // reports.
    std::size_t next = 0;
    // One unit past the end, so that a death on the segment's last row still counts against the
    // witness.
    const float end = segment.Length() + 1.0f;
    // The guard allows 7200 frames, or 120 seconds. A runner that neither arrives nor dies in that
    // time also ends up in the failure text below.
    for (int guard = 0; guard < 60 * 120 && !session.Dead(); ++guard) {
        const float z = session.Into(segment);
        // A loop and not a single test, because two swipes may fall due within one frame. At 28
        // u/s a frame covers about 0.47 units, so a swipe can come that much later than the
        // witness says.
        while (next < play.witness.swipes.size() && z >= play.witness.swipes[next].z) {
            Swipe(*session.runner, play.witness.swipes[next++].move);
        }
        if (z >= end) return "";
        session.Frames(1);
    }
    // The row it died on: the obstacles of the template around the runner.
    const float z = session.Into(segment);
    const float x = session.runner->transform().position().x;
    std::string row;
    // Taken from the template and not from the live objects, so the boxes are measured from the
    // segment's start, as z is.
    const SegmentGeometry g = SegmentGeometry::FromTemplate(*play.prefab);
    for (const SegmentGeometry::Piece& p : g.pieces) {
        const bool obstacle =
            p.kind == SegmentGeometry::Kind::Obstacle || p.kind == SegmentGeometry::Kind::SlideObstacle;
        // Keeps boxes that overlap a window around the runner. A death at z 29 and x 2 looks from
        // z 27.5 to 30.5 and from x 1.5 to 2.5.
        if (obstacle && p.box.min.z <= z + 1.5f && p.box.max.z >= z - 1.5f && p.box.min.x <= x + 0.5f &&
            p.box.max.x >= x - 0.5f) {
            row += (row.empty() ? "" : ", ") + p.name;
        }
    }
    return fmt::format("{}: the runner died at z {:.1f}, x {:.1f} (row: {}) at {:.0f} u/s, {} swipe(s) into the "
                       "witness {}",
                       play.prefab->assetName(), z, x, row.empty() ? "none near" : row, play.speed, next,
                       PassabilityProof::Describe(play.witness));
}

// Frames until `find` gives a segment the runner is less than a segment short of.
Segment* AwaitNext(Session& session, const std::function<Segment*()>& find) {
    for (int f = 0; f < 60 * 120 && !session.Dead(); ++f) {
        Segment* s = find();
        // For a 72-unit segment this holds once the runner is past -71, which is one unit into a
        // blank of the same length before it. The search runs anew each frame, because the segment
        // may not have been laid yet; null means a death or 120 seconds without it.
        if (s != nullptr && session.Into(*s) > -s->Length() + 1.0f) return s;
        session.Frames(1);
    }
    return nullptr;
}

// Plays the templates one after another in a single session and opens a new session after a
// failure, so one death does not hide the results of the templates behind it.
TEST(PassabilityWitnessTest, EveryShippedTemplatesWitnessComesThroughTheRealGame) {
    const std::vector<Play> plays = Witnesses(PassabilityProof::Way::Settled);
    // Without this check an empty list would let the test pass having played nothing.
    ASSERT_GT(plays.size(), 30u) << "both worlds' templates";
    // One zone per template, at its speed: a blank or two before it (vehicles wake from a zone's
    // third segment on) give room to steer into the witness's lane.
    const auto zoneName = [](const Play& p) { return "Witness_" + p.prefab->assetName(); };
    // The template's zero-based index in its zone, which equals the number of blanks before it.
    // With vehicles the zone is blank, blank, template, and the template is the third segment.
    const auto slotOf = [](const Play& p) { return p.vehicles ? 2 : 1; };
    std::size_t first = 0;
    while (first < plays.size()) {
        std::vector<std::shared_ptr<Zone>> zones;
        Session session([&] {
            WorldZone world;
            for (std::size_t i = first; i < plays.size(); ++i) {
                const Play& p = plays[i];
                std::vector<std::string> slots(static_cast<std::size_t>(slotOf(p)), kBlank);
                slots.push_back(p.prefab->assetName());
                // The count matches the slots and the order is fixed, so the template appears
                // once, at the index slotOf gives.
                world.zones.push_back(MakeZone(zoneName(p), {{"segmentCount", slots.size()},
                                                             {"randomizeSegments", false},
                                                             {"startSpeed", p.speed},
                                                             {"primarySegmentTemplates", slots}}));
            }
            // Copied before the end zone is added, so zones[i - first] belongs to plays[i]. The
            // copy is also what lets the loop below find segments by zone pointer.
            zones = world.zones;
            // The track lays segments ahead of the runner, so it needs something to go on with
            // after the last template.
            world.zones.push_back(
                MakeZone("Witness_End", {{"startSpeed", plays.back().speed}, {"primarySegmentTemplates", {kBlank}}}));
            return world;
        });
        ASSERT_NE(session.runner, nullptr);
        // Declared outside the loop because its final value tells where this session stopped.
        std::size_t i = first;
        for (; i < plays.size(); ++i) {
            const Play& play = plays[i];
            const Zone* zone = zones[i - first].get();
            const Segment* segment =
                AwaitNext(session, [&] { return LiveSegment(*session.track, zone, slotOf(play)); });
            const std::string failure = segment == nullptr ? play.prefab->assetName() + ": its segment never came"
                                                           : PlayWitness(session, play, *segment);
            if (!failure.empty()) {
                ADD_FAILURE() << failure;
                // The session is of no further use once its runner has died or the segment has
                // failed to come.
                break;
            }
        }
        // After a failure at play 5 the next session starts at 6. If all came through, i equals
        // the size and the outer loop ends.
        first = i + 1;
    }
}


// A world has a single landing zone, so each landing template is given a session of its own.
TEST(PassabilityWitnessTest, EveryBoostLandingsWitnessComesThroughAFlightInTheRealGame) {
    const std::vector<Play> plays = Witnesses(PassabilityProof::Way::Landing);
    ASSERT_GE(plays.size(), 4u) << "both worlds' landing templates";
    for (const Play& play : plays) {
        Session session([&] {
            WorldZone world;
            world.zones.push_back(
                MakeZone("Witness_Run", {{"startSpeed", play.speed}, {"primarySegmentTemplates", {kBlank}}}));
            // No speed is given here, because a landing segment runs in the zone being played,
            // whose speed was set to the play's just above.
            world.boostTransitionZone =
                MakeZone("Witness_Landing", {{"primarySegmentTemplates", {play.prefab->assetName()}}});
            return world;
        });
        ASSERT_NE(session.runner, nullptr);
        // Into the lane, then off on a boost; the landing segment ends the flight.
        for (int f = 0; f < 60; ++f) {
            // One second of steering is enough to cross from an outer lane to the other and settle
            // before take-off.
            session.SteerTo(play.witness.entry.lane);
            session.Frames(1);
        }
        session.runner->Fly();
        // The return type is spelled out because a Segment* and nullptr would not deduce to one
        // type. The landing is recognised by its flag, since it does not belong to the landing
        // zone by pointer.
        const Segment* landing = AwaitNext(session, [&]() -> Segment* {
            for (const auto& ref : session.track->CurrentSegments()) {
                if (ref.Get() != nullptr && ref.Get()->IsBoostLandingSegment()) return ref.Get();
            }
            return nullptr;
        });
        ASSERT_NE(landing, nullptr) << play.prefab->assetName() << ": the flight never landed";
        // The flight ends as the landing becomes the runner's segment, where the witness starts.
        while (session.runner->IsFlying() && session.runner->CurrentMotion() == CharacterMotion::flying &&
               !session.Dead()) {
            session.Frames(1);
        }
        // The casts give gtest plain numbers to print on a mismatch.
        EXPECT_EQ(static_cast<int>(session.runner->CurrentMotion()), static_cast<int>(CharacterMotion::flyingfall));
        // Allows two physics steps of travel either way; at 20 u/s with a step of 0.02 s that
        // would be 0.8 units.
        EXPECT_NEAR(session.Into(*landing), play.witness.startZ, 2.0f * play.speed * engine::Time::fixedDeltaTime())
            << play.prefab->assetName() << ": the fall out of the flight starts where the witness does";
        const std::string failure = PlayWitness(session, play, *landing);
        EXPECT_TRUE(failure.empty()) << failure;
    }
}


// The proof's edge cases, played in the game: the narrowest lane change the proof allows, a jump
// over a car driving toward the runner, a deck climbed by a step, a slide kept going under a long
// bar and a 1.8 hurdle at the fastest zone speed.
TEST(PassabilityWitnessTest, TheFixturesAtTheEdgeOfTheProofComeThroughTheRealGame) {
    using namespace FixtureSegments;
    struct Fixture {
        std::string name;
        std::vector<Json> pieces;
        float speed;
    };
    // Four fixtures are fixed here; the fifth, the lane change, is appended once the search below
    // has found its gap.
    std::vector<Fixture> fixtures = {
        {"WitnessCar", {Car(true)}, 15.0f},
        {"WitnessDeck", DeckByStep(), 20.0f},
        {"WitnessSlide", {Block("Bar", 0, 30, 0.9f, 2.0f, 20.0f, "slide", 6.0f)}, 15.0f},
        {"WitnessHurdle", {Block("Hurdle", 0, 30, 0.0f, 1.8f, 0.6f, "normal", 6.0f)}, 28.0f},
    };
    // Needed twice, under the proof's platform and again from the session's build, so that both
    // know the same prefabs by name.
    const auto addAll = [&] {
        for (const Fixture& f : fixtures) {
            engine::Resources::Add<engine::Prefab>(
                f.name, engine::Prefab::FromJson(f.name, SegmentOf(f.name, f.pieces), f.name + ".json"));
        }
    };
    std::vector<Play> plays;
    {
        engine::Platform platform(engine::PlatformConfig{});
        RegisterGameTypes();
        std::string why;
        const auto body = RunnerModel::BodyOfGameScene(why);
        ASSERT_TRUE(body.has_value()) << why;
        const RunnerModel model(*body, GameConstants::Instance().BoostFlyHeight(), engine::Time::fixedDeltaTime());
        const PassabilityProof proof(model);
        // The narrowest gap between two rows that the proof lets a lane change through, at 20 u/s.
        for (float gap = 0.5f; gap < 8.0f; gap += 0.1f) {
            const std::string name = "WitnessGap";
            // Each gap is registered under the same name, and the Load that follows has to give
            // back the rows of this gap, not of the one before.
            engine::Resources::Add<engine::Prefab>(
                name, engine::Prefab::FromJson(name, SegmentOf(name, LaneChangeRows(gap)), name + ".json"));
            const SegmentGeometry g = SegmentGeometry::FromTemplate(*engine::Resources::Load<engine::Prefab>(name));
            // Gaps grow by 0.1 from 0.5, so the first one that passes is the narrowest to within
            // that step. The search enters in lane 2, and the witness must do the same.
            if (proof.Prove(g, TrackPassability::Steady(20.0f), {PassabilityProof::Way::Settled, 2}).passed) {
                fixtures.push_back({name, LaneChangeRows(gap), 20.0f});
                break;
            }
        }
        ASSERT_EQ(fixtures.size(), 5u) << "no gap let the lane change through";
        addAll();
        int lane = 0;
        for (const Fixture& f : fixtures) {
            auto prefab = engine::Resources::Load<engine::Prefab>(f.name);
            const SegmentGeometry g = SegmentGeometry::FromTemplate(*prefab);
            // The gap keeps the lane it was found for. The others take turns: the car enters in
            // lane 0, the deck in 1, the slide in 2 and the hurdle in 0 again.
            const int entry = f.name == "WitnessGap" ? 2 : lane++ % 3;
            const auto v = proof.Prove(g, TrackPassability::Steady(f.speed), {PassabilityProof::Way::Settled, entry});
            ASSERT_TRUE(v.passed) << f.name << ": " << v.why;
            plays.push_back({prefab, f.speed, g.HasVehicles(), v.witness});
        }
    }
    engine::Prefs::Reset();
    std::vector<std::shared_ptr<Zone>> zones;
    Session session([&] {
        addAll();
        WorldZone world;
        for (const Play& p : plays) {
            std::vector<std::string> slots(p.vehicles ? 2 : 1, kBlank);
            slots.push_back(p.prefab->assetName());
            world.zones.push_back(MakeZone("Witness_" + p.prefab->assetName(),
                                           {{"segmentCount", slots.size()}, {"randomizeSegments", false},
                                            {"startSpeed", p.speed}, {"primarySegmentTemplates", slots}}));
        }
        zones = world.zones;
        world.zones.push_back(MakeZone("Witness_End", {{"startSpeed", 10}, {"primarySegmentTemplates", {kBlank}}}));
        return world;
    });
    ASSERT_NE(session.runner, nullptr);
    for (std::size_t i = 0; i < plays.size(); ++i) {
        const Zone* zone = zones[i].get();
        // Has to agree with the number of blanks put before the template when its zone was built.
        const int index = plays[i].vehicles ? 2 : 1;
        const Segment* segment = AwaitNext(session, [&] { return LiveSegment(*session.track, zone, index); });
        ASSERT_NE(segment, nullptr) << plays[i].prefab->assetName();
        const std::string failure = PlayWitness(session, plays[i], *segment);
        // Stops at the first failure, because the fixtures share one session and a dead runner
        // cannot play the rest.
        ASSERT_TRUE(failure.empty()) << failure;
    }
}


// Walls stand in all three lanes, at x -2, 0 and 2, so the runner is bound to die in the tutorial
// over and over, while the report about it may appear just once.
TEST(PassabilityWitnessTest, ATutorialNoRunnerCanPassIsReportedOnceAsTheGameMeetsIt) {
    using namespace FixtureSegments;
    const std::string walled = "WitnessWalledTutorial";
    // Created before the session so that a report made while the scene loads is caught as well.
    engine::LogCapture log;
    Session session(
        [&] {
            engine::Resources::Add<engine::Prefab>(
                walled, engine::Prefab::FromJson(walled, SegmentOf(walled, Walls("W", {-2.0f, 0.0f, 2.0f}, 30.0f)),
                                                 walled + ".json"));
            WorldZone world;
            const auto ordered = [](const std::string& only) {
                return nlohmann::json{{"segmentCount", 1},
                                      {"randomizeSegments", false},
                                      {"startSpeed", 9},
                                      {"primarySegmentTemplates", {only}}};
            };
            // The tutorial zone is inserted after the first zone, so the runner crosses one blank
            // before meeting the walls.
            world.zones.push_back(MakeZone("Witness_First", ordered(kBlank)));
            world.zones.push_back(MakeZone("Witness_Last", {{"startSpeed", 9}, {"primarySegmentTemplates", {kBlank}}}));
            world.tutorialZone = MakeZone("Witness_Tutorial", ordered(walled));
            return world;
        },
        false);
    ASSERT_NE(session.runner, nullptr);
    const auto reports = [&] {
        int n = 0;
        for (const auto& e : log.Entries()) n += e.text.find("the tutorial cannot be passed") != std::string::npos;
        return n;
    };
    // Three tutorial deaths on the walls, each rewinding the track.
    int deaths = 0;
    // A death lasts many frames, so deaths are counted where alive turns into dead and not on each
    // dead frame. The loop gives up after 3600 frames, a minute of play.
    bool wasDead = false;
    for (int f = 0; f < 60 * 60 && deaths < 3; ++f) {
        session.Frames(1);
        if (session.Dead() && !wasDead) ++deaths;
        wasDead = session.Dead();
    }
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(reports(), 1);
    for (const auto& e : log.Entries()) {
        if (e.text.find("the tutorial cannot be passed") == std::string::npos) continue;
        // The report has to name the prefab's file and the reason, so that whoever reads the log
        // can find the walls.
        EXPECT_NE(e.text.find("prefabs/" + walled + ".json"), std::string::npos) << e.text;
        EXPECT_NE(e.text.find("out of a jump's reach"), std::string::npos) << e.text;
    }
}

}  // namespace
