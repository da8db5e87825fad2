#pragma once
// ChallengeLadder: a world's authored rank ladder, "data/<name>.json": {"groups": [...]}, where
// group r - 1 is the group of rank r. Checked when loaded, so the manager only sees usable groups.

#include "challenges/ChallengeRankGroup.h"

#include <memory>
#include <string_view>
#include <vector>

class ChallengeLadder {
public:
    static constexpr std::string_view StaticTypeName() { return "ChallengeLadder"; }

    std::vector<ChallengeRankGroup> groups;

    // A missing challenge becomes the placeholder and a target below 1 becomes 1, each with an
    // error naming `source`, the group and the slot. Returns the number of fixes.
    static int Check(std::vector<ChallengeRankGroup>& groups, std::string_view source);

    // Loader of data/<name>.json (Resources::Load<ChallengeLadder>); nullptr when absent or unreadable.
    static std::shared_ptr<ChallengeLadder> Load(std::string_view name);
    static void RegisterType();
};
