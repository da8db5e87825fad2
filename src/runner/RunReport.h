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
    // The challenge rank once the end screen has paid any rank-up.
    int32_t rank = 1;

    // One JSON object on one line: {"score":..,"distance":..,"coins":..,"seconds":..,"world":"..","tutorial":..,"rank":..}.
    std::string ToJson() const;
};
