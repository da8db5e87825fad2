#pragma once
// RunReporter: turns the game's "GameStart" and "GameEnd" events into one RunReport per finished
// run. Lives on a persistent object and follows each freshly loaded game scene's event bus.
// A run is reported when its game scene is left, so that the report carries what the end screen
// made of it (the distance bonus in the score, a rank-up).

#include "platform/core/Signal.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "challenges/ChallengeAttribute.h"
#include "runner/RunReport.h"

#include <cstdint>

class ChallengeManager;
class GameManager;

class RunReporter : public engine::Component {
    LANES_COMPONENT(RunReporter)
public:
    // Raised once per finished run, when its game scene has gone (or at the latest with Flush).
    engine::Signal<const RunReport&> RunFinished;

    int FinishedRuns() const { return _finishedRuns; }
    // Game time since the current run started; 0 outside a run.
    double RunSeconds() const;
    bool InRun() const { return _inRun; }
    // Reports a finished run still waiting for its scene to go (the session is ending).
    void Flush();

    void Update() override;
    void OnDestroy() override;

private:
    void Listen(GameManager& game);
    void StopListening();
    void OnGameStart();
    void OnGameEnd();
    void FollowEndOfRun(const GameManager& game);
    // The challenge manager outlives game scenes: connect once to the one alive.
    void FollowChallenges();
    void OnAttributeReported(ChallengeAttribute attr, int32_t value);

    engine::Ref<GameManager> _game;
    bool _listening = false;
    bool _inRun = false;
    double _runStartTime = 0.0;
    bool _reportPending = false;
    RunReport _pending;
    int _finishedRuns = 0;
    engine::Ref<ChallengeManager> _challenges;
    engine::Connection _attributeReported;
    std::array<int32_t, RunReport::kAttributeCount> _runCounts{};
};
