#pragma once
// QualitySettings: the named rendering quality levels, lowest first, and the current one.

#include "platform/core/Signal.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int levelCount();
    static int GetQualityLevel();
    static const std::string& levelName();
    // Clamped into range (with a warning when asked for a level that does not exist).
    static void SetQualityLevel(int level);
    // One step down or up; nothing at either end.
    static void DecreaseLevel();
    static void IncreaseLevel();
    // Replaces the levels; `current` is clamped into them. An empty list keeps the defaults.
    static void SetLevels(std::vector<std::string> names, int current);

    // Raised with the new level index whenever the level changes.
    static Signal<int>& changed();

    // Back to the default levels Low, Medium, High with High current (no signal).
    static void Reset();
};

}  // namespace engine
