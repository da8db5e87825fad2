/*
 * Expands a world's zones into concrete cases (template, zone, speed, vehicles, way in) and runs
 * the proof on them. CasesOf builds the list through AddZone and AddTemplate without proving
 * anything; Prove then works through it in order, taking shapes from GeometryOf. Check logs the
 * failures of a whole world, while ProveZoneAlone returns those of a single zone. Geometry stays
 * cached for the life of the object, whereas verdicts are shared within one call of Prove.
 */
#include "track/TrackPassability.h"

#include "game_flow/GameConstants.h"
#include "platform/core/Log.h"
#include "platform/object/Time.h"
#include "platform/scene/Prefab.h"
#include "runner/VehicleObstacle.h"
#include "track/SegmentManager.h"
#include "track/Zone.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace {

// Indexed by the entry lane, which the case builders below fill with 0 to 2.
constexpr const char* kLaneNames[] = {"left", "middle", "right"};

bool HasVehicles(TrackPassability& self, const engine::Prefab& prefab) {
    return self.GeometryOf(prefab, true).HasVehicles();
}

std::string SpeedText(const PassabilityProof::Speed& s) {
    if (s.Steady()) return fmt::format("{:.0f} u/s", s.to);
    return fmt::format("{:.0f} u/s ramping to {:.0f} u/s", s.from, s.to);
}

}  // namespace

// Equal ends and a zero duration: a speed that doesn't ramp.
PassabilityProof::Speed TrackPassability::Steady(float speed) { return {speed, speed, 0.0f, 0.0f}; }

// The cache key holds the prefab's address, so a prefab must outlive its use here. The returned
// reference survives later insertions, because std::map doesn't move its elements.
const SegmentGeometry& TrackPassability::GeometryOf(const engine::Prefab& prefab, bool vehicles) {
    const auto key = std::make_pair(&prefab, vehicles);
    auto it = _geometry.find(key);
    if (it != _geometry.end()) return it->second;
    SegmentGeometry g = SegmentGeometry::FromTemplate(prefab);
    if (!vehicles) g = g.WithoutVehicles();
    return _geometry.emplace(key, std::move(g)).first->second;
}

void TrackPassability::AddTemplate(const std::shared_ptr<engine::Prefab>& prefab, const Zone& zone,
                                   const PassabilityProof::Speed& speed, int index, std::vector<Case>& out) const {
    if (!prefab) return;
    // -1: a drawn segment may come at any index, with its vehicles or, early in a zone, without.
    std::vector<bool> vehicles;
    // Index -1 passes both tests and yields six cases, two vehicle states times three lanes. A
    // known index passes exactly one test and yields three.
    if (index < 0 || index >= VehicleObstacle::kFirstSegmentWithVehicles) vehicles.push_back(true);
    if (index < VehicleObstacle::kFirstSegmentWithVehicles) vehicles.push_back(false);
    for (const bool v : vehicles) {
        for (int lane = 0; lane < 3; ++lane) {
            out.push_back({prefab, &zone, speed, v, {PassabilityProof::Way::Settled, lane}});
        }
    }
}

// A randomised zone offers its primaries and secondaries at unknown index -1. A fixed one offers
// its primaries by position, and its secondaries are left out.
void TrackPassability::AddZone(const Zone& zone, const std::vector<const Zone*>& before, std::vector<Case>& out) const {
    const float speed = zone.StartSpeed();
    std::vector<std::pair<std::shared_ptr<engine::Prefab>, int>> slots;
    if (zone.RandomizeSegments()) {
        for (const auto* list : {&zone.PrimarySegmentTemplates(), &zone.SecondarySegmentTemplates()}) {
            for (const auto& p : *list) slots.emplace_back(p, -1);
        }
    } else {
        const auto& primaries = zone.PrimarySegmentTemplates();
        // A count of zero or less means the whole list, and a count beyond the list is cut to it:
        // 5 segments with 3 primaries give slots 0, 1 and 2.
        const std::size_t count =
            zone.SegmentCount() > 0 ? static_cast<std::size_t>(zone.SegmentCount()) : primaries.size();
        for (std::size_t i = 0; i < std::min(count, primaries.size()); ++i) {
            slots.emplace_back(primaries[i], static_cast<int>(i));
        }
    }
    for (const auto& [prefab, index] : slots) {
        AddTemplate(prefab, zone, Steady(speed), index, out);
        // Slot 0 and the unknown index -1 go on to the ramps, since either can be the zone's first
        // segment. Later slots are reached at the settled speed.
        if (index > 0) continue;
        // The first segment of a zone: the speed changes over 2 s once the runner is on it.
        for (const Zone* previous : before) {
            // An equal speed makes no ramp. After a zone at 10, one at 12 gets an extra ramp from
            // 10 to 12, proved as index 0 even for a randomised template.
            if (previous->StartSpeed() == speed) continue;
            const PassabilityProof::Speed ramp{previous->StartSpeed(), speed, _model.body().worldZ,
                                               SegmentManager::kSpeedChangeSeconds};
            AddTemplate(prefab, zone, ramp, 0, out);
        }
    }
}

// With zones A, B, C and tutorial T, B is entered from A or T, C from B or T, and T from A or B.
// Null zones are dropped first, so the zones around a gap count as neighbours.
std::vector<TrackPassability::Case> TrackPassability::CasesOf(const WorldZone& world) const {
    std::vector<Case> out;
    std::vector<const Zone*> zones;
    for (const auto& z : world.zones) {
        if (z) zones.push_back(z.get());
    }
    const Zone* tutorial = world.tutorialZone.get();
    for (std::size_t i = 0; i < zones.size(); ++i) {
        std::vector<const Zone*> before;
        if (i > 0) before.push_back(zones[i - 1]);
        if (i > 0 && tutorial) before.push_back(tutorial);
        AddZone(*zones[i], before, out);
    }
    if (tutorial) {
        std::vector<const Zone*> before(zones.begin(), zones.empty() ? zones.end() : zones.end() - 1);
        AddZone(*tutorial, before, out);
    }
    if (const Zone* landing = world.boostTransitionZone.get()) {
        // A landing keeps the zone it was made in, and that zone's speed at once.
        std::vector<const Zone*> speeds = zones;
        if (tutorial) speeds.push_back(tutorial);
        std::set<float> seen;
        for (const Zone* z : speeds) {
            // Zones that share a speed give the same landing, so speeds 10, 12, 10 make two
            // rounds. The case carries the first zone with that speed, and that is the zone a
            // fault names.
            if (!seen.insert(z->StartSpeed()).second) continue;
            for (const auto& prefab : landing->PrimarySegmentTemplates()) {
                if (!prefab) continue;
                for (const bool v : {true, false}) {
                    for (int lane = 0; lane < 3; ++lane) {
                        out.push_back({prefab, z, Steady(z->StartSpeed()), v, {PassabilityProof::Way::Landing, lane}});
                    }
                }
            }
        }
    }
    return out;
}

// Once a template fails in a zone, its remaining cases there are skipped, so there can be fewer
// results than cases, and the order of the cases decides which fault is reported.
std::vector<TrackPassability::Result> TrackPassability::Prove(const std::vector<Case>& cases) {
    std::vector<Result> results;
    std::set<std::pair<const engine::Prefab*, const Zone*>> failed;
    // The same template at the same speed from the same way in is proved once.
    using Key = std::tuple<const engine::Prefab*, float, float, bool, int, int>;
    std::map<Key, PassabilityProof::Verdict> proved;
    for (const Case& c : cases) {
        if (failed.contains({c.prefab.get(), c.zone})) continue;
        // Without vehicles, switching them off changes nothing.
        const bool vehicles = c.vehicles || !HasVehicles(*this, *c.prefab);
        // The zone and the ramp's start and duration are not in the key. AddZone gives all its
        // ramps the same start and duration, so the two end speeds tell them apart; cases
        // differing in those values alone would share a verdict.
        const Key key{c.prefab.get(), c.speed.from, c.speed.to, vehicles, static_cast<int>(c.entry.way), c.entry.lane};
        auto it = proved.find(key);
        if (it == proved.end()) {
            it = proved.emplace(key, _proof.Prove(GeometryOf(*c.prefab, vehicles), c.speed, c.entry)).first;
        }
        Result r{c, it->second};
        // Records the state that was proved, so a template that has no vehicles is not reported as
        // "vehicles off".
        r.what.vehicles = vehicles;
        if (!r.verdict.passed) failed.insert({c.prefab.get(), c.zone});
        results.push_back(std::move(r));
    }
    return results;
}

// Needs a prefab and a lane from 0 to 2; a null zone prints as "?".
std::string TrackPassability::FaultText(const Result& r) {
    const Case& c = r.what;
    const std::string entry = c.entry.way == PassabilityProof::Way::Landing
                                  ? fmt::format("landing from a boost over the {} lane", kLaneNames[c.entry.lane])
                                  : fmt::format("coming in on the {} lane", kLaneNames[c.entry.lane]);
    return fmt::format("prefabs/{}.json: {} in zone {} at {}, {}{} [rule: passable rows]; free a lane, shorten or "
                       "lower the obstacle, or leave more room before the row",
                       c.prefab->assetName(), r.verdict.why, c.zone ? c.zone->name() : "?", SpeedText(c.speed), entry,
                       c.vehicles ? "" : ", vehicles off");
}

// Prove yields at most one failure per template and zone, so the number counts such pairs, not
// failing cases.
int TrackPassability::Check(const WorldZone& world) {
    int faults = 0;
    for (const Result& r : Prove(CasesOf(world))) {
        if (r.verdict.passed) continue;
        engine::Log::Error("{}", FaultText(r));
        ++faults;
    }
    return faults;
}

std::vector<TrackPassability::Result> TrackPassability::ProveZoneAlone(const Zone& zone) {
    std::vector<Case> cases;
    // With no zones before it there are no ramps, just the steady speed.
    AddZone(zone, {}, cases);
    std::vector<Result> faults;
    for (Result& r : Prove(cases)) {
        if (!r.verdict.passed) faults.push_back(std::move(r));
    }
    return faults;
}

void TrackPassability::ReportImpassableTutorial(const Zone& zone, const RunnerModel::Body& body) {
    static std::set<std::string> checked;
    // The name is stored before the proof runs, so a zone that passes isn't proved again either.
    // Zones of the same name count as one.
    if (!checked.insert(zone.name()).second) return;
    // TrackPassability keeps a reference to the model, so the model must be a named local that
    // outlives it.
    const RunnerModel model(body, GameConstants::Instance().BoostFlyHeight(), engine::Time::fixedDeltaTime());
    for (const Result& r : TrackPassability(model).ProveZoneAlone(zone)) {
        engine::Log::Error("the tutorial cannot be passed, so it would repeat for ever: {}", FaultText(r));
    }
}
