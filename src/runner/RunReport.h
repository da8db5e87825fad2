#pragma once
// RunReport: what one finished run came to — the figures a headless report line carries.

#include "challenges/ChallengeAttribute.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct RunReport {
    static constexpr std::size_t kAttributeCount = static_cast<std::size_t>(ChallengeAttribute::ComingSoon) + 1;

    int32_t score = 0;
    int32_t distance = 0;
    int32_t coins = 0;
    // Game time from the run's start to its end.
    double seconds = 0.0;
    std::string world;
    bool tutorial = false;
    // The challenge rank once the end screen has paid any rank-up, and each world's own rank.
    int32_t rank = 1;
    int32_t glimmertonRank = 1;
    int32_t burrowbyParkRank = 1;
    // The wallet after the run's coins and any reward were credited, and whether the second world is owned.
    int32_t wallet = 0;
    bool burrowbyParkOwned = false;
    // Every run event reported in the run, by attribute, whether a challenge counted it or not.
    std::array<int32_t, kAttributeCount> counts{};

    // One JSON object on one line: {"score":..,"distance":..,"coins":..,"seconds":..,"world":"..",
    // "tutorial":..,"rank":..,"ranks":{"Glimmerton":..,"BurrowbyPark":..},"wallet":..,"burrowbyPark":..,
    // "counts":{"Jump":..}}; counts lists only the attributes that occurred.
    std::string ToJson() const;
};
