#pragma once
// SegmentGeometry: what a segment template puts in the runner's way, in the segment's own frame
// (z from its start): obstacle volumes, floors on the "Platform" layer, walls and dance floors, and
// the vehicles that drive some of them toward the runner.

#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

class SegmentGeometry {
public:
    enum class Kind { Obstacle, SlideObstacle, Floor, Wall, DanceFloor };

    struct Box {
        engine::Vector3 min{0.0f};
        engine::Vector3 max{0.0f};
    };

    struct Piece {
        Kind kind = Kind::Obstacle;
        Box box;
        // Index into vehicles when the piece rides on one; -1 for a fixed piece.
        int vehicle = -1;
        std::string name;
    };

    // A VehicleObstacle: its body's local z is (anchor z - the runner z it assumes - length) x speedFactor.
    struct Vehicle {
        float anchorZ = 0.0f;
        float bodyLocalZ = 0.0f;
        float speedFactor = 1.0f;
        float length = 0.0f;
        std::string name;
    };

    // The template built under an inactive scratch parent; `problems` gets one line per obstacle
    // that has no volume (it can never stop the runner).
    static SegmentGeometry FromTemplate(const engine::Prefab& prefab, std::vector<std::string>* problems = nullptr);
    // The same from a built segment root (its active pieces as authored).
    static SegmentGeometry FromRoot(engine::GameObject& root, std::vector<std::string>* problems = nullptr);

    // The same segment with its vehicles switched off, as the first two segments of a zone have it.
    SegmentGeometry WithoutVehicles() const;
    bool HasVehicles() const { return !vehicles.empty(); }
    // The z offset of a piece when the runner, standing at world z `runnerWorldZ`, is `runnerZ` into
    // the segment.
    float OffsetAt(const Piece& piece, float runnerZ, float runnerWorldZ) const;

    float length = 0.0f;
    std::vector<Piece> pieces;
    std::vector<Vehicle> vehicles;
};
