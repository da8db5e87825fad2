#pragma once
// TrackPassability: the passability proof over a world — every segment template of every zone that
// can draw it, at the zone's speed and on the 2 s ramp from each zone that can come before it, with
// and without its vehicles, from every lane; the boost landing templates from a fall out of the
// flight over every lane at every zone's speed.

#include "track/PassabilityProof.h"
#include "track/RunnerModel.h"
#include "track/SegmentGeometry.h"
#include "track/WorldZone.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
class Prefab;
}

class TrackPassability {
public:
    struct Case {
        std::shared_ptr<engine::Prefab> prefab;
        const Zone* zone = nullptr;
        PassabilityProof::Speed speed;
        bool vehicles = true;
        PassabilityProof::Entry entry;
    };
    struct Result {
        Case what;
        PassabilityProof::Verdict verdict;
    };

    explicit TrackPassability(const RunnerModel& model) : _model(model), _proof(model) {}

    static PassabilityProof::Speed Steady(float speed);
    // Every case the world's zones can put the runner in.
    std::vector<Case> CasesOf(const WorldZone& world) const;
    // The proof of every case; each template's first fault per zone only.
    std::vector<Result> Prove(const std::vector<Case>& cases);
    // Logs every fault of the world's cases (asset, row, zone, speed and why); returns their number.
    int Check(const WorldZone& world);
    // One zone alone at its own speed from every lane; returns the faults (not logged).
    std::vector<Result> ProveZoneAlone(const Zone& zone);
    // The game's guard: a tutorial zone that a runner cannot pass would loop the tutorial for ever.
    // Logs each fault once per zone and process; later calls for the same zone do nothing.
    static void ReportImpassableTutorial(const Zone& zone, const RunnerModel::Body& body);

    static std::string FaultText(const Result& result);
    const SegmentGeometry& GeometryOf(const engine::Prefab& prefab, bool vehicles);

private:
    void AddZone(const Zone& zone, const std::vector<const Zone*>& before, std::vector<Case>& out) const;
    void AddTemplate(const std::shared_ptr<engine::Prefab>& prefab, const Zone& zone,
                     const PassabilityProof::Speed& speed, int index, std::vector<Case>& out) const;

    const RunnerModel& _model;
    PassabilityProof _proof;
    std::map<std::pair<const engine::Prefab*, bool>, SegmentGeometry> _geometry;
};
