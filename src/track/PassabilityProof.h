#pragma once
// PassabilityProof: sweeps every state the runner can reach along one segment at one speed profile
// (lane, on the ground, in the air, sliding, on a deck) and finds a way through with the swipes that
// make it (its witness), or names the row where every state dies and why.
//
// NOTE: segments meet in a hand-over window: the runner crosses the last and first half-depth of
// its collider on the ground, settled in a lane, without a swipe. So a segment that passes from
// every lane to a settled lane can follow any other.

#include "track/RunnerModel.h"
#include "track/SegmentGeometry.h"

#include <string>
#include <vector>

class PassabilityProof {
public:
    // The track speed: `from` until the runner is `rampAtZ` into the segment, then a linear change
    // to `to` over `rampSeconds` (the zone change); steady when both are equal.
    struct Speed {
        float from = 0.0f;
        float to = 0.0f;
        float rampAtZ = 0.0f;
        float rampSeconds = 0.0f;
        float Top() const { return from > to ? from : to; }
        bool Steady() const { return from == to; }
    };

    enum class Way { Settled, Landing };
    struct Entry {
        Way way = Way::Settled;
        int lane = 1;
    };

    struct Swipe {
        int step = 0;  // physics steps after the start
        float z = 0.0f;  // how far into the segment the runner is when the swipe is made
        RunnerModel::Move move = RunnerModel::Move::None;
    };

    struct Witness {
        Entry entry;
        float startZ = 0.0f;
        int steps = 0;
        std::vector<Swipe> swipes;
    };

    struct Verdict {
        bool passed = false;
        Witness witness;
        float faultZ = 0.0f;  // start of the row where every state died
        std::string why;
    };

    explicit PassabilityProof(const RunnerModel& model) : _model(model) {}

    Verdict Prove(const SegmentGeometry& geometry, const Speed& speed, const Entry& entry) const;
    // The witness as text ("z 12.3 Left, z 30.1 Jump").
    static std::string Describe(const Witness& witness);
    static const char* MoveName(RunnerModel::Move move);

private:
    std::string Explain(const SegmentGeometry& geometry, const std::vector<const SegmentGeometry::Piece*>& killers,
                        float z, float speed, float& rowZ) const;
    std::string DescribeLane(const SegmentGeometry& geometry, int lane, float rowMin, float rowMax, float z,
                             float speed, bool& passable) const;

    const RunnerModel& _model;
};
