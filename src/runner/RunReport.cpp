#include "runner/RunReport.h"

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
    return line.dump();
}
