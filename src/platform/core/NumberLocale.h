#pragma once
// NumberLocale: how numbers are written for the player (digit grouping, decimal mark, percent sign).

#include <string>
#include <string_view>

namespace engine {

struct NumberLocale {
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
    int groupSize = 3;  // 0 or less: no grouping
    std::string percentSuffix = "%";

    // "en-US", "de", "fr_FR.UTF-8", "invariant", ... Unknown names log a warning and give invariant.
    static NumberLocale ForName(std::string_view name);
    static NumberLocale Invariant();
};

// The locale "{0:n0}" and friends use when none is given.
// NOTE: set it once at start-up from the main thread; formatting reads it without locking.
const NumberLocale& CurrentNumberLocale();
void SetNumberLocale(NumberLocale locale);

}  // namespace engine
