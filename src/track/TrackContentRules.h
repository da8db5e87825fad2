#pragma once
// TrackContentRules: the authoring rules of the track content — a game scene with its track, zones
// that can always yield a segment, segment templates with a Segment that the runner can pass (the
// passability proof, TrackPassability), scenery the pool knows and that holds no pickup, the boost
// section's length, and the tags and layers the game names. Run by `lanes --validate-content`;
// every fault is logged with the asset, the rule and the fix.

#include "platform/core/Json.h"
#include "track/WorldZone.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Prefab;
}

// Adds the track rules to the content check (idempotent).
void RegisterTrackContentRules();

namespace TrackContentRules {

// One world's zones: primaries, ordered slots, zones that end, a randomised last zone, the
// tutorial and landing zones, their segment templates (each passable wherever it is drawn) and
// their scenery. `poolScenery` holds the
// names of the pool's scenery templates. Returns the number of faults.
int CheckWorld(const WorldZone& world, std::string_view where, const std::vector<std::string>& poolScenery);
// A segment template: a Segment at its root, a volume on every obstacle.
int CheckSegmentTemplate(const engine::Prefab& prefab);
// BoostSegmentCount of the tuning constants reaches the number of live segments.
int CheckBoostSegmentCount();
// Tags and layers that the game's code names are defined in ProjectSettings.
int CheckTagsAndLayers();
// Every scene with a SegmentManager: its worlds against the scene's InstancePool.
int CheckScenes();
// Every scene file of the asset folder, parsed, by name ("scenes/<file>"), in name order.
std::vector<std::pair<std::string, nlohmann::json>> ReadScenes();
// Every component of `type` anywhere in a scene file's node list.
void FindComponents(const nlohmann::json& nodeList, std::string_view type, std::vector<nlohmann::json>& out);
// All of the above; what the content check runs.
int CheckAll();

}  // namespace TrackContentRules
