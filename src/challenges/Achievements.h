#pragma once
// Achievements: the local stand-in for the platform's achievements service — sign-in, progress
// reports and the list of earned achievements. Answers arrive on the main thread on a later
// engine frame, as a real service's would.
//
// It lives with the game rather than in platform/core because it needs the engine's frame loop
// (to answer later) and the preferences store (to keep what was earned), which the core module
// sits below. Earned identifiers are kept under kEarnedKey, a key of the service's own and none of
// the game's save keys; a report flushes the store, so what is earned survives a kill.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Achievements final {
public:
    // Comma-joined identifiers in the order earned.
    static constexpr std::string_view kEarnedKey = "achievements_earned";

    // Called with true on success.
    using Answer = std::function<void(bool success)>;

    // Always succeeds (there is no account to sign in to).
    static void Authenticate(Answer onDone);
    static bool IsAuthenticated();

    // `percent` of 100 or more earns `id` (once; reporting it again succeeds and changes nothing)
    // and makes it durable. Less is accepted and not kept. Fails for an empty identifier, one
    // holding a comma or white space, a negative or non-numeric percent, or a store that cannot
    // flush. Reports need no sign-in.
    static void ReportProgress(std::string_view id, double percent, Answer onDone);

    // Earned identifiers in the order earned (the achievements view).
    static std::vector<std::string> Earned();
    static bool IsEarned(std::string_view id);

    // Forgets the sign-in (tests; a new session).
    static void SignOut();

private:
    static bool Record(std::string_view id);
    // Posts `answer(success)` to the next engine frame; answers at once when no engine runs.
    static void Deliver(Answer answer, bool success);
};
