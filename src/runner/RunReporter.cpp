/*
 * Follows the game manager from update to update, collects the figures of a run and raises them as
 * one signal once another scene's manager has taken over. OnGameStart clears the counters,
 * OnAttributeReported fills them, and OnGameEnd freezes distance, coins, time and counts in
 * _pending. From then on Update refreshes score, ranks and wallet until Flush hands the report
 * out. _inRun guards the counting and _reportPending the delivery.
 */
#include "runner/RunReporter.h"

#include "challenges/ChallengeManager.h"
#include "game_flow/EventManager.h"
#include "game_flow/Events.h"
#include "game_flow/GameManager.h"
#include "platform/object/EnumTraits.h"
#include "platform/object/Time.h"
#include "profile/PlayerManager.h"

void RunReporter::Update() {
    FollowChallenges();
    // Comes before the scene check, so the last values of a living game manager are taken before
    // Flush can send them.
    if (const GameManager* current = _game.Get(); current != nullptr && _reportPending) FollowEndOfRun(*current);
    GameManager* game = GameManager::Instance();
    if (game == _game.Get()) return;
    // The finished run's scene is gone.
    Flush();
    // A fresh game scene: its bus is a new one.
    if (game != nullptr) Listen(*game);
}

// Update calls this again while a report waits, because the end screen still changes score, rank
// and wallet; a missing manager leaves the earlier values in place.
void RunReporter::FollowEndOfRun(const GameManager& game) {
    _pending.score = game.Score();
    if (const ChallengeManager* challenges = ChallengeManager::Instance()) {
        _pending.rank = challenges->ChallengeRank();
        _pending.glimmertonRank = challenges->GetWorldChallenges(ChallengeWorld::Glimmerton).rank;
        _pending.burrowbyParkRank = challenges->GetWorldChallenges(ChallengeWorld::BurrowbyPark).rank;
    }
    if (const PlayerManager* profile = PlayerManager::Instance()) {
        _pending.wallet = profile->Coin();
        _pending.burrowbyParkOwned = profile->IsBurrowbyParkUnlocked();
    }
}

void RunReporter::FollowChallenges() {
    ChallengeManager* challenges = ChallengeManager::Instance();
    if (challenges == _challenges.Get()) return;
    _challenges = challenges;
    _attributeReported.Disconnect();
    if (challenges == nullptr) return;
    _attributeReported = challenges->AttributeReported.Connect(
        [this](ChallengeAttribute attr, int32_t value) { OnAttributeReported(attr, value); });
}

void RunReporter::OnAttributeReported(ChallengeAttribute attr, int32_t value) {
    // A negative value turns into a huge index here, so the single upper bound check rejects both
    // ends.
    const auto index = static_cast<std::size_t>(attr);
    if (_inRun && index < _runCounts.size()) _runCounts[index] += value;
}

void RunReporter::Flush() {
    if (!_reportPending) return;
    // Cleared before the signal, so a handler that calls Flush again does not report the run
    // twice.
    _reportPending = false;
    ++_finishedRuns;
    RunFinished(_pending);
}

void RunReporter::Listen(GameManager& game) {
    StopListening();
    _game = &game;
    _inRun = false;
    EventManager::StartListening(Events::GameStart, EventHandler::Bind(this, &RunReporter::OnGameStart));
    EventManager::StartListening(Events::GameEnd, EventHandler::Bind(this, &RunReporter::OnGameEnd));
    _listening = true;
    // The run may already have begun in the frame that brought the scene in.
    if (game.currentGameStatus == GameStatus::running) OnGameStart();
}

void RunReporter::StopListening() {
    if (!_listening) return;
    EventManager::StopListening(Events::GameStart, EventHandler::Bind(this, &RunReporter::OnGameStart));
    EventManager::StopListening(Events::GameEnd, EventHandler::Bind(this, &RunReporter::OnGameEnd));
    _listening = false;
}

void RunReporter::OnDestroy() {
    StopListening();
    // The connected lambda holds a bare this, so the connection has to end with the component.
    _attributeReported.Disconnect();
    Flush();
}

double RunReporter::RunSeconds() const { return _inRun ? engine::Time::time() - _runStartTime : 0.0; }

void RunReporter::OnGameStart() {
    FollowChallenges();
    _runCounts.fill(0);
    _inRun = true;
    _runStartTime = engine::Time::time();
}

void RunReporter::OnGameEnd() {
    const GameManager* game = _game.Get();
    if (game == nullptr || !_inRun) return;
    RunReport& report = _pending;
    report = RunReport{};
    report.distance = game->Distance();
    report.coins = game->CoinCollectedThisRun();
    // Needs _inRun still true: a run from 12.5 to 20.0 gives 7.5, but after the reset below it
    // would give 0.
    report.seconds = RunSeconds();
    report.tutorial = game->IsTutorialRun();
    report.counts = _runCounts;
    if (const ChallengeManager* challenges = ChallengeManager::Instance()) {
        report.world = std::string(engine::EnumName(challenges->World()));
    }
    FollowEndOfRun(*game);
    _inRun = false;
    _reportPending = true;
}
