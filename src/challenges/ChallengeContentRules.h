#pragma once
// ChallengeContentRules: a world's ladder asks only for what a run in that world can count — what
// the runner counts anywhere, and what the pieces of the world's segment templates count (their
// pickups, the candy pool's kinds behind a candy spawner, challenge volumes, slide bars, walls,
// raised ground, music notes). Run by `lanes --validate-content`; every fault names the ladder
// asset, the group and the challenge.

#include "challenges/ChallengeAttribute.h"
#include "track/WorldZone.h"

#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace engine {
class Prefab;
}
class ChallengeLadder;

// Adds the ladder rules to the content check (idempotent).
void RegisterChallengeContentRules();

namespace ChallengeContentRules {

using Templates = std::vector<std::shared_ptr<engine::Prefab>>;

// What a run in `world` can count; `candyTemplates` are the pool's kinds that a CandySpawner places.
std::set<ChallengeAttribute> Produced(const WorldZone& world, const Templates& candyTemplates);
// Every challenge of the ladder in `file` whose attribute `produced` lacks is a fault (placeholders aside).
int CheckLadder(const ChallengeLadder& ladder, std::string_view file, std::string_view worldName,
                const std::set<ChallengeAttribute>& produced);
// Every scene with a ChallengeManager and a SegmentManager: each world's ladder against its zones.
int CheckScenes();

}  // namespace ChallengeContentRules
