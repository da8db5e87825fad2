/*
 * Loads a world's rank ladder from JSON and repairs its challenges before handing it on. Load
 * reads the asset and passes its groups through Check, which sends each of a group's three slots
 * to CheckSlot and adds up the fixes. RegisterType has to run before the JSON field and the loader
 * are known.
 */
#include "challenges/ChallengeLadder.h"

#include "game_flow/DefinitionAsset.h"
#include "platform/core/Log.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"

#include <string>

namespace {

// Repairs one slot in place and returns 1 if it had to, else 0. The null case returns first
// because the target test dereferences the slot. Groups are logged both ways: index 2 is rank 3.
int CheckSlot(std::shared_ptr<const Challenge>& slot, std::string_view source, size_t group, int index) {
    if (!slot) {
        engine::Log::Error("{}: group {} (rank {}) has no challenge{}; add one. A placeholder that never completes "
                           "stands in",
                           source, group, group + 1, index);
        slot = Challenge::Placeholder();
        return 1;
    }
    if (slot->TargetValue() < 1) {
        engine::Log::Error("{}: group {} (rank {}) challenge{} has targetValue {}; targets start at 1, using 1",
                           source, group, group + 1, index, slot->TargetValue());
        // The challenge is const, so a target of 0 is mended by a copy with target 1, not by an
        // edit.
        slot = std::make_shared<const Challenge>(slot->DescriptionTemplate(), slot->Context(), slot->Attribute(), 1);
        return 1;
    }
    return 0;
}

}  // namespace

int ChallengeLadder::Check(std::vector<ChallengeRankGroup>& groups, std::string_view source) {
    int fixes = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        fixes += CheckSlot(groups[g].challenge1, source, g, 1);
        fixes += CheckSlot(groups[g].challenge2, source, g, 2);
        fixes += CheckSlot(groups[g].challenge3, source, g, 3);
    }
    return fixes;
}

std::shared_ptr<ChallengeLadder> ChallengeLadder::Load(std::string_view name) {
    auto ladder = DefinitionAsset::Load<ChallengeLadder>(name);
    if (!ladder) return nullptr;
    const std::string source = "data/" + std::string(name) + ".json";
    // An empty ladder is logged but still returned; only a failed load gives nullptr.
    if (ladder->groups.empty()) {
        engine::Log::Error("{}: \"groups\" is empty; a ladder needs at least one group of three challenges", source);
    }
    Check(ladder->groups, source);
    return ladder;
}

void ChallengeLadder::RegisterType() {
    engine::TypeRegistry::Instance().Register<ChallengeLadder>().Field("groups", &ChallengeLadder::groups);
    if (!engine::Resources::HasLoader<ChallengeLadder>()) {
        engine::Resources::RegisterLoader<ChallengeLadder>(&ChallengeLadder::Load);
    }
}
