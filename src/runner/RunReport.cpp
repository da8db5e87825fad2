/*
 * Serialises a run's totals to single-line JSON, with keys in the order they are assigned.
 */
#include "runner/RunReport.h"

#include "platform/object/EnumTraits.h"

#include <nlohmann/json.hpp>

#include <cmath>

std::string RunReport::ToJson() const {
    nlohmann::ordered_json line;
    line["score"] = score;
    line["distance"] = distance;
    line["coins"] = coins;
    // Milliseconds are all a report needs, and keep the line stable between builds.
    line["seconds"] = std::round(seconds * 1000.0) / 1000.0;
    line["world"] = world;
    line["tutorial"] = tutorial;
    line["rank"] = rank;
    line["ranks"] = {{"Glimmerton", glimmertonRank}, {"BurrowbyPark", burrowbyParkRank}};
    line["wallet"] = wallet;
    line["burrowbyPark"] = burrowbyParkOwned;
    // Starting as an object makes an empty tally print as {} instead of null.
    nlohmann::ordered_json tally = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Zero counts are omitted, so readers must treat a missing name as 0; indices must match
        // ChallengeAttribute values.
        if (counts[i] != 0) tally[std::string(engine::EnumName(static_cast<ChallengeAttribute>(i)))] = counts[i];
    }
    line["counts"] = tally;
    return line.dump();
}
