/*
 * Keeps one process-wide list of level names and the index of the current one, and signals when
 * that index moves. The setters clamp the request and pass it to Apply, which stores the level
 * before raising the signal, so a listener that reads the level back sees the new one.
 */
#include "platform/render/QualitySettings.h"

#include "platform/core/Log.h"

namespace engine {

namespace {
struct QualityState {
    std::vector<std::string> names{"Low", "Medium", "High"};
    int level = 2;
};

QualityState& State() {
    static QualityState state;
    return state;
}

Signal<int>& ChangedSignal() {
    static Signal<int> signal;
    return signal;
}

int ClampLevel(int level) {
    // Needs at least one name, which SetLevels ensures by refusing an empty list. With the three
    // default levels, 7 becomes 2 and -4 becomes 0.
    const int last = static_cast<int>(State().names.size()) - 1;
    return level < 0 ? 0 : (level > last ? last : level);
}

void Apply(int level) {
    // Stepping down from 0 clamps back to 0 and ends here, without a signal.
    if (level == State().level) return;
    State().level = level;
    ChangedSignal()(level);
}
}  // namespace

const std::vector<std::string>& QualitySettings::names() { return State().names; }
int QualitySettings::levelCount() { return static_cast<int>(State().names.size()); }
int QualitySettings::GetQualityLevel() { return State().level; }
const std::string& QualitySettings::levelName() { return State().names[static_cast<size_t>(State().level)]; }

void QualitySettings::SetQualityLevel(int level) {
    const int clamped = ClampLevel(level);
    if (clamped != level) {
        Log::Warning("quality level {} does not exist (levels 0..{}); using {}", level, levelCount() - 1, clamped);
    }
    Apply(clamped);
}

void QualitySettings::DecreaseLevel() { Apply(ClampLevel(State().level - 1)); }
void QualitySettings::IncreaseLevel() { Apply(ClampLevel(State().level + 1)); }

void QualitySettings::SetLevels(std::vector<std::string> names, int current) {
    if (names.empty()) {
        Log::Warning("quality levels: an empty list was given; keeping {} levels", levelCount());
    } else {
        State().names = std::move(names);
        if (State().level >= levelCount()) State().level = levelCount() - 1;
    }
    // Runs after a refused empty list too; `current` then picks among the kept levels.
    Apply(ClampLevel(current));
}

Signal<int>& QualitySettings::changed() { return ChangedSignal(); }

// Listeners stay connected, as the signal lives outside QualityState.
void QualitySettings::Reset() { State() = QualityState{}; }

}  // namespace engine
