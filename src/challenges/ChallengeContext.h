#pragma once
// ChallengeContext: whether a challenge's target must be reached within one run or may add up over runs.

#include "platform/object/EnumTraits.h"

#include <cstdint>

enum class ChallengeContext : int32_t {
    SingleRun = 0,     // unfinished progress is dropped at the end of every run
    MultipleRuns = 1,  // progress adds up until the target is reached
};

LANES_ENUM_NAMES(ChallengeContext, {"SingleRun", ChallengeContext::SingleRun},
                 {"MultipleRuns", ChallengeContext::MultipleRuns});
