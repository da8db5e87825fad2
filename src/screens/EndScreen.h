#pragma once
// EndScreen: the end of a run — waits out the death animation, reveals the challenge progress,
// pays a rank-up, counts up score, distance and coins, adds the distance bonus, records a new
// best, and on leaving credits the run's coins and restarts the game (menu or next run).
//
// NOTE: its enable hook replaces the base screen's: it resumes the sequence from _state each time
// a screen shown on top of it (rank-up, level 40, new best, settings) closes. The state is never
// reset: one end screen serves one run, and leaving reloads the game scene.

#include "framework/Screen.h"
#include "platform/object/Ref.h"
#include "platform/tween/TweenHandle.h"
#include "screens/ScreenState.h"

#include <cstdint>

class ChallengesPane;

namespace engine {
class Animator;
class GameObject;
class Tween;
}  // namespace engine

namespace Vellicor {
class TextProxy;
}

class EndScreen : public Vellicor::Screen {
    LANES_COMPONENT(EndScreen)
public:
    // Seconds of the wait before the challenge reveal: the runner's death animation, or none to wait for.
    static constexpr float kDeathAnimationWait = 3.0f;
    static constexpr float kRemovedRunnerWait = 1.0f;
    static constexpr float kCountUpSeconds = 0.8f;
    static constexpr float kCoinCollectSeconds = 0.8f;
    static constexpr float kAfterCoinCollectWait = 0.8f;
    static constexpr float kScoreRevealDelay = 0.01f;
    static constexpr float kScoreRevealAfterRankUp = 2.5f;
    static constexpr float kScoreRevealOnReturn = 1.01f;
    static constexpr const char* kNewBestText = "New Best!";
    static constexpr const char* kShowScoreTrigger = "ShowScore";

    // Configuration.
    engine::Ref<Vellicor::TextProxy> _scoreText;
    engine::Ref<Vellicor::TextProxy> _distanceText;
    engine::Ref<Vellicor::TextProxy> _coinEarnedText;
    engine::Ref<Vellicor::TextProxy> _topScoreText;
    engine::Ref<engine::GameObject> _skipDeathAnimButton;
    // Carries the Animator with the "ShowScore" trigger.
    engine::Ref<engine::GameObject> _screenRoot;
    engine::Ref<engine::GameObject> _scorePane;
    engine::Ref<engine::GameObject> _statsPane;
    engine::Ref<engine::GameObject> _buttons;
    engine::Ref<ChallengesPane> _challengePane;

    // Buttons.
    void OnSkipDeathAnimation();
    void OnNextPressed();
    void OnHomePressed();
    void OnSettingsPressed();
    void DebugLevel40();

    // Animation events (through EndScreenCallbacks): each starts its paused count-up.
    void AnimateScoreText();
    void AnimateDistanceText();
    void AnimateCoinText();
    // Moves the run's coins into the wallet over kCoinCollectSeconds (once).
    void AnimateCoinCollect();

    ScreenState state() const { return _state; }
    bool showNewBest() const { return _showNewBest; }
    const engine::TweenHandle& showScreenSequence() const { return _showScreenSequence; }
    const engine::TweenHandle& scoreTween() const { return _animateScoreTween; }
    const engine::TweenHandle& distanceTween() const { return _animateDistanceTween; }
    const engine::TweenHandle& coinTween() const { return _animateCoinTween; }

    void OnEnable() override;
    void Start() override;
    // Going to the background in the middle of the coin collect makes the credited wallet durable.
    void OnApplicationPause(bool paused) override;

    static void RegisterType();

protected:
    void OnShow() override;

private:
    // Takes the animator and makes the paused count-ups; once, on first activation.
    void Prepare();
    void AnimateChallenges();
    void OnChallengeProgressShown();
    void PayRankUpAndRevealScore();
    void AnimateScoreReveal(float delay);
    void AddDistanceBonus();
    void RestartGame();
    void FinishLeaving();
    engine::Tween& MakeCountUp(int32_t to, engine::Ref<Vellicor::TextProxy> label);
    engine::Tween& MakeCoinCollect();
    // Writes the wallet with the run's coins credited and saves it, whatever the count-up shows.
    void StoreCreditedWallet() const;
    static void Save();

    ScreenState _state = ScreenState::Init;
    engine::Ref<engine::Animator> _animator;
    engine::TweenHandle _showScreenSequence;
    engine::TweenHandle _animateScoreTween;
    engine::TweenHandle _animateDistanceTween;
    engine::TweenHandle _animateCoinTween;
    engine::TweenHandle _scoreRevealCall;
    bool _showNewBest = false;
    bool _prepared = false;
    bool _distanceBonusPaid = false;
    bool _coinsCollected = false;
    // The wallet once the run's coins are in; set when the coin collect starts.
    int32_t _creditedWallet = 0;
    engine::TweenHandle _coinCollect;
};
