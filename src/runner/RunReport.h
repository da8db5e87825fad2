#pragma once
// RunReport: what one finished run came to — the figures a headless report line carries.

#include <cstdint>
#include <string>

struct RunReport {
    int32_t score = 0;
    int32_t distance = 0;
    int32_t coins = 0;
    // Game time from the run's start to its end.
    double seconds = 0.0;
    std::string world;
    bool tutorial = false;

    // One JSON object on one line: {"score":..,"distance":..,"coins":..,"seconds":..,"world":"..","tutorial":..}.
    std::string ToJson() const;
};
