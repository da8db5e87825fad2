#pragma once
// ChallengeRankGroup: one rank of a world's ladder — three challenges and the coins paid on
// ranking up into it.

#include "challenges/Challenge.h"

#include <cstdint>
#include <memory>
#include <string_view>

struct ChallengeRankGroup {
    static constexpr std::string_view StaticTypeName() { return "ChallengeRankGroup"; }
    static constexpr int32_t kDefaultCoinReward = 500;

    // In display and storage order. Null only in unchecked content; records stand in the placeholder.
    std::shared_ptr<const Challenge> challenge1;
    std::shared_ptr<const Challenge> challenge2;
    std::shared_ptr<const Challenge> challenge3;
    // Paid when the player ranks up into this group; the first group's is never paid.
    int32_t coinReward = kDefaultCoinReward;

    // Three placeholders: a group nothing can complete.
    static ChallengeRankGroup Placeholder(int32_t coinReward = kDefaultCoinReward);

    // Field table: "challenge1".."challenge3" are inline challenge objects, "coinReward" an integer.
    static void RegisterType();
};
