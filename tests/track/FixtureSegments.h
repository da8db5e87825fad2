#pragma once
// FixtureSegments: small segment templates made in code for the passability tests: obstacle blocks,
// floors, rows of tall blocks and a segment with its ground.

#include "platform/core/Json.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace FixtureSegments {

using Json = nlohmann::json;

// An obstacle box over lane x, from z over `depth`, between heights `bottom` and `top`.
inline Json Block(const std::string& name, float x, float z, float bottom, float top, float depth,
           const char* kind = "normal", float width = 1.6f) {
    const float h = top - bottom;
    return {{"name", name},
            {"layer", "Obstacle"},
            {"position", {x, 0, z}},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, bottom + h / 2, depth / 2}},
               {"size", {width, h, depth}}},
              {{"type", "Blocker"}, {"blockerType", kind}}}}};
}

// A floor on the "Platform" layer with its top at `top`.
inline Json Floor(const std::string& name, float x, float z, float top, float length, float width = 1.8f) {
    return {{"name", name},
            {"layer", "Platform"},
            {"position", {x, 0, z}},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, top - 0.5f, length / 2}},
               {"size", {width, 1.0, length}}}}}};
}

// Tall blocks over the given lanes (-2, 0, 2) at z.
inline std::vector<Json> Walls(const std::string& name, std::initializer_list<float> lanes, float z,
                               float depth = 0.6f) {
    std::vector<Json> out;
    for (float x : lanes) out.push_back(Block(name + std::to_string(static_cast<int>(x)), x, z, 0.0f, 3.0f, depth));
    return out;
}

inline Json SegmentOf(const std::string& name, const std::vector<Json>& pieces) {
    Json children = Json::array();
    children.push_back(Floor("Ground", 0, 0, 0.0f, 72.0f, 7.0f));
    for (const Json& p : pieces) children.push_back(p);
    return {{"name", name}, {"components", {{{"type", "Segment"}, {"length", 72}}}}, {"children", children}};
}

// Free on the right at the first row (z 30), in the middle at the second, `gap` units after it.
inline std::vector<Json> LaneChangeRows(float gap) {
    std::vector<Json> pieces = Walls("A", {-2.0f, 0.0f}, 30.0f);
    for (Json& j : Walls("B", {-2.0f, 2.0f}, 30.6f + gap)) pieces.push_back(j);
    return pieces;
}

// A long low car across every lane at z 40, parked or driving toward the runner at the track's speed.
inline Json Car(bool moving) {
    Json anchor = {{"name", "Car"},
                   {"position", {0, 0, 40}},
                   {"children",
                    {{{"name", "Body"}, {"children", {Block("Front", 0, 0, 0.0f, 1.0f, 20.0f, "normal", 6.0f)}}}}}};
    if (moving) {
        anchor["components"] = {{{"type", "VehicleObstacle"}, {"vehicleRoot", "Car/Body"}, {"speedFactor", 1.0}}};
    }
    return anchor;
}

// The middle lane climbs a step (top 0.9) onto a deck (top 1.8) over a low front; the others are walled.
inline std::vector<Json> DeckByStep() {
    std::vector<Json> pieces = Walls("Side", {-2.0f, 2.0f}, 30.0f, 20.0f);
    pieces.push_back(Floor("Step", 0, 22, 0.9f, 8.0f));
    pieces.push_back(Block("Front", 0, 30, 0.0f, 0.84f, 0.4f));
    pieces.push_back(Floor("Deck", 0, 30, 1.8f, 20.0f));
    return pieces;
}

}  // namespace FixtureSegments
