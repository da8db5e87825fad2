/*
 * Keeps the earned achievement identifiers as one comma-joined string in the Prefs store and
 * answers callers through callbacks. A report is validated, then Record appends the identifier and
 * flushes the store, and Deliver posts the outcome to the engine. Queries parse the stored string
 * afresh, while the sign-in flag lives only in process memory and gates none of the other calls.
 */
#include "challenges/Achievements.h"

#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/object/Engine.h"
#include "platform/store/Prefs.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool g_authenticated = false;

// The comma is the list separator: an identifier "a,b" would be read back by Earned as "a" and
// "b".
bool ValidIdentifier(std::string_view id) {
    if (id.empty()) return false;
    return std::none_of(id.begin(), id.end(), [](char c) { return c == ',' || c == ' ' || c == '\t' || c == '\n'; });
}

}  // namespace

void Achievements::Authenticate(Answer onDone) {
    g_authenticated = true;
    engine::Log::Info("Achievements: signed in to the local service");
    Deliver(std::move(onDone), true);
}

bool Achievements::IsAuthenticated() { return g_authenticated; }

void Achievements::SignOut() { g_authenticated = false; }

void Achievements::ReportProgress(std::string_view id, double percent, Answer onDone) {
    if (!ValidIdentifier(id)) {
        engine::Log::Error("Achievements: '{}' is not a usable identifier; use letters, digits and '_' only", id);
        Deliver(std::move(onDone), false);
        return;
    }
    // NaN needs its own test: it compares false with everything, so it would slip past both range
    // checks and reach Record.
    if (std::isnan(percent) || percent < 0.0) {
        engine::Log::Error("Achievements: progress {} for '{}' is not a percentage from 0 to 100", percent, id);
        Deliver(std::move(onDone), false);
        return;
    }
    // Progress below 100 is not stored yet still answers success: 99.9 skips Record, while 100 or
    // 250 calls it.
    const bool ok = percent < 100.0 || Record(id);
    Deliver(std::move(onDone), ok);
}

bool Achievements::Record(std::string_view id) {
    std::vector<std::string> earned = Earned();
    // A repeated report succeeds here without a write or flush, which keeps the list free of
    // duplicates.
    if (std::find(earned.begin(), earned.end(), id) != earned.end()) return true;
    earned.emplace_back(id);
    engine::KeyValueStore& store = engine::Prefs::Store();
    store.SetString(kEarnedKey, engine::Join(earned, ","));
    // NOTE: commits every pending write of the store, the game's included.
    if (!store.Flush()) {
        engine::Log::Error("Achievements: '{}' is recorded but could not be made durable; the next flush retries", id);
        return false;
    }
    engine::Log::Info("Achievements: earned '{}'", id);
    return true;
}

std::vector<std::string> Achievements::Earned() {
    std::vector<std::string> earned;
    const std::string stored = engine::Prefs::Store().GetString(kEarnedKey, "");
    if (stored.empty()) return earned;
    for (const std::string& piece : engine::Split(stored, ',')) {
        std::string id = engine::Trim(piece);
        if (!id.empty()) earned.push_back(std::move(id));
    }
    return earned;
}

bool Achievements::IsEarned(std::string_view id) {
    const std::vector<std::string> earned = Earned();
    return std::find(earned.begin(), earned.end(), id) != earned.end();
}

void Achievements::Deliver(Answer answer, bool success) {
    if (!answer) return;
    if (!engine::Engine::Exists()) {
        engine::Log::Warning("Achievements: no engine runs to answer on a later frame; answering at once");
        answer(success);
        return;
    }
    // The closure owns the callback, but whatever the callback refers to must stay alive until it
    // runs.
    engine::Engine::Current().Post([answer = std::move(answer), success] { answer(success); });
}
