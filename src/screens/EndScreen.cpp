/*
 * Leads the player from the end of a run to the next one: challenge progress, an optional rank-up,
 * the score reveal, then payment of the coins. _state moves from Init through Challenges and Score
 * to Exit, and OnEnable uses it to pick up the flow when a screen that covered this one closes.
 * Prepare reads the run once and builds paused count-ups that are played later. RestartGame
 * settles whatever is unfinished, so the distance bonus and the coins are booked once each,
 * however early the player presses on.
 */
#include "screens/EndScreen.h"

#include "challenges/ChallengeManager.h"
#include "challenges/ChallengesPane.h"
#include "framework/ScreenManager.h"
#include "framework/TextProxy.h"
#include "game_flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/SaturatingMath.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "profile/PlayerManager.h"
#include "profile/SaveManager.h"
#include "runner/InGameCharacter.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view kCountFormat = "{0:n0}";
constexpr std::string_view kRankUpScreen = "ChallengeRankUnlockScreen";
constexpr std::string_view kNewBestScreen = "NewBestScreen";
constexpr std::string_view kSettingsScreen = "SettingsScreen";
constexpr int kDebugRank = 40;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

void WriteCount(const engine::Ref<Vellicor::TextProxy>& label, int32_t value) {
    Vellicor::TextProxy* text = label.Get();
    if (text == nullptr) return;
    // Reused across calls: a count-up rewrites its label every frame.
    static std::string buffer;
    engine::FormatInto(buffer, kCountFormat, value);
    text->SetText(buffer);
}

struct RunTotals {
    int32_t score = 0;
    int32_t distance = 0;
    int32_t coins = 0;
};

RunTotals ReadRun() {
    const GameManager* game = GameManager::Instance();
    if (game == nullptr) return {};
    return {game->Score(), game->Distance(), game->CoinCollectedThisRun()};
}

// Without a ScreenManager or the named screen the caller goes on as if the screen had come and gone.
bool TryShowScreen(std::string_view screenClass) {
    // True means another screen was shown, so the caller leaves the next step to OnEnable, which
    // continues from _state once that screen closes.
    Vellicor::ScreenManager* screens = Vellicor::ScreenManager::Instance();
    if (screens == nullptr || screens->GetScreen(screenClass) == nullptr) {
        engine::Log::Warning("EndScreen: no loaded screen is a {}; add its prefab to the ScreenManager's "
                             "screenTemplates. Going on without it",
                             screenClass);
        return false;
    }
    screens->ShowScreen(screenClass);
    return true;
}

}  // namespace

// --- lifecycle ------------------------------------------------------------------------------

void EndScreen::OnEnable() {
    // Runs on the first enable and again after a covering screen closes; _state tells the cases
    // apart.
    switch (_state) {
        case ScreenState::Init:
            WriteCount(_scoreText, 0);
            WriteCount(_distanceText, 0);
            WriteCount(_coinEarnedText, 0);
            break;
        case ScreenState::Challenges:
            // Reached when the rank-up screen has closed; the state was left at Challenges for
            // this.
            PayRankUpAndRevealScore();
            break;
        case ScreenState::Score:
            AnimateScoreReveal(kScoreRevealOnReturn);
            break;
        case ScreenState::Exit:
            // Back from the new-best screen: the leaving sequence has run.
            Hide();
            if (GameManager* game = GameManager::Instance()) game->RestartGame();
            break;
    }
}

void EndScreen::Start() { Prepare(); }

// The full sum replaces the partial one before saving. The count-up may go on afterwards and lower
// the wallet in memory again; its last callback restores the full sum.
void EndScreen::OnApplicationPause(bool paused) {
    // NOTE: the count-up writes the wallet step by step; a save taken meanwhile would keep a part.
    if (paused && _coinCollect.IsActive()) StoreCreditedWallet();
}

void EndScreen::OnShow() {
    SetActive(_scorePane, false);
    SetActive(_statsPane, false);
    SetActive(_screenRoot, false);
    SetActive(_buttons, false);
    if (_state != ScreenState::Init) return;
    // A runner removed at once (restart from the pause screen) has no death animation to wait for.
    const InGameCharacter* runner = InGameCharacter::Instance();
    const bool dying = runner != nullptr && runner->gameObject().activeInHierarchy();
    // A second show in Init replaces the pending wait, so only one sequence leads on.
    _showScreenSequence.Kill();
    engine::Ref<EndScreen> self(this);
    _showScreenSequence = engine::Tweens::Sequence()
                              .AppendInterval(dying ? kDeathAnimationWait : kRemovedRunnerWait)
                              .AppendCallback([self] {
                                  if (EndScreen* screen = self.Get()) screen->AnimateChallenges();
                              })
                              .SetUpdate(engine::TimeMode::Scaled)
                              .SetTarget(this);
}

// Whichever of Start, AnimateChallenges, the count-up methods or RestartGame comes first does the
// work, and the flag turns the others away. The run's totals are frozen here, so the run must be
// over by then.
void EndScreen::Prepare() {
    if (_prepared) return;
    _prepared = true;
    engine::GameObject* root = _screenRoot.Get();
    _animator = root != nullptr ? root->GetComponent<engine::Animator>() : nullptr;
    if (!_animator) {
        engine::Log::Warning("EndScreen '{}': _screenRoot has no Animator; the score reveal cannot play. "
                             "Give the screen root an Animator with the \"{}\" trigger",
                             name(), kShowScoreTrigger);
    }
    const RunTotals run = ReadRun();
    // Counts to the score without the distance bonus: with score 1000 and distance 250 it stops at
    // 1000, and the end of the distance count-up raises it to 1250.
    _animateScoreTween = MakeCountUp(run.score, _scoreText);
    engine::Ref<EndScreen> self(this);
    _animateDistanceTween = MakeCountUp(run.distance, _distanceText).OnComplete([self] {
        if (EndScreen* screen = self.Get()) screen->AddDistanceBonus();
    });
    _animateCoinTween = MakeCountUp(run.coins, _coinEarnedText);
}

// Builds a paused tween that rewrites the label with whole numbers, so 12.7 shows as 12; an empty
// label is skipped by WriteCount.
engine::Tween& EndScreen::MakeCountUp(int32_t to, engine::Ref<Vellicor::TextProxy> label) {
    return engine::Tweens::Value(0.0, static_cast<double>(to), kCountUpSeconds,
                                 [label](double v) { WriteCount(label, engine::SaturatingTruncate(v)); })
        .SetUpdate(engine::TimeMode::Scaled)
        .SetAutoPlay(false)
        .SetTarget(this);
}

// --- the reveal -----------------------------------------------------------------------------

void EndScreen::OnSkipDeathAnimation() {
    if (_state != ScreenState::Init) return;
    _showScreenSequence.Kill();
    AnimateChallenges();
}

// Entered from the death wait or the skip button; leaving Init at once turns the later of the two
// away.
void EndScreen::AnimateChallenges() {
    if (_state != ScreenState::Init) return;
    Prepare();
    _state = ScreenState::Challenges;
    SetActive(_skipDeathAnimButton, false);
    SetActive(_screenRoot, true);
    ChallengesPane* pane = _challengePane.Get();
    if (pane == nullptr) {
        engine::Log::Warning("EndScreen '{}': _challengePane is not set; link the ChallengesPane in the prefab. "
                             "Going straight to the score",
                             name());
        AnimateScoreReveal(kScoreRevealDelay);
        return;
    }
    pane->Reset();
    engine::Ref<EndScreen> self(this);
    const GameManager* game = GameManager::Instance();
    if (game != nullptr && game->IsTutorialRun()) {
        // Nothing was counted in the tutorial: show the challenges to come, then the score.
        pane->AnimateReveal().AppendCallback([self] {
            EndScreen* screen = self.Get();
            if (screen == nullptr) return;
            // Moves straight on to Score, so a later enable replays the reveal and does not look
            // for a rank-up.
            screen->_state = ScreenState::Score;
            SetActive(screen->_buttons, true);
            if (engine::Animator* animator = screen->_animator.Get()) animator->SetTrigger(kShowScoreTrigger);
        });
        return;
    }
    pane->AnimateProgress().AppendCallback([self] {
        if (EndScreen* screen = self.Get()) screen->OnChallengeProgressShown();
    });
}

// Decides whether a rank-up comes between challenges and score. _state stays at Challenges while
// the rank-up screen is open, which is what sends OnEnable to the payment.
void EndScreen::OnChallengeProgressShown() {
    const ChallengeManager* challenges = ChallengeManager::Instance();
    if (challenges == nullptr || !challenges->ShouldRankUp()) {
        AnimateScoreReveal(kScoreRevealDelay);
        return;
    }
    // Paid when the rank-up screen closes and this screen's enable hook runs again.
    if (!TryShowScreen(kRankUpScreen)) PayRankUpAndRevealScore();
}

// Follows the rank-up screen, or stands in when it is not loaded. The condition is tested again,
// so an enable without a due rank-up only reveals the score.
void EndScreen::PayRankUpAndRevealScore() {
    ChallengeManager* challenges = ChallengeManager::Instance();
    if (challenges != nullptr && challenges->ShouldRankUp()) {
        if (PlayerManager* profile = PlayerManager::Instance()) {
            // The reward is read before IncrementChallengeRank changes the rank; the sum stops at
            // the int32 limit instead of wrapping.
            profile->SetCoin(engine::SaturatingAdd(profile->Coin(), challenges->ChallengeRankReward()));
        }
        challenges->IncrementChallengeRank();
        if (ChallengesPane* pane = _challengePane.Get()) {
            pane->Reset();
            pane->AnimateReveal();
        }
        Save();
    }
    AnimateScoreReveal(kScoreRevealAfterRankUp);
}

void EndScreen::AnimateScoreReveal(float delay) {
    _state = ScreenState::Score;
    SetActive(_buttons, true);
    // A reveal still pending is dropped, so coming back from another screen restarts the delay
    // instead of triggering twice.
    _scoreRevealCall.Kill();
    engine::Ref<engine::Animator> animator = _animator;
    _scoreRevealCall = engine::Tweens::DelayedCall(delay,
                                                   [animator] {
                                                       if (engine::Animator* a = animator.Get()) {
                                                           a->SetTrigger(kShowScoreTrigger);
                                                       }
                                                   })
                           .SetUpdate(engine::TimeMode::Scaled)
                           .SetTarget(this);
}

// --- count-ups ------------------------------------------------------------------------------

void EndScreen::AnimateScoreText() {
    // May be called by name before Start has run, when the tween does not exist yet; Prepare
    // builds it.
    Prepare();
    _animateScoreTween.Play();
}

void EndScreen::AnimateDistanceText() {
    Prepare();
    _animateDistanceTween.Play();
}

void EndScreen::AnimateCoinText() {
    Prepare();
    _animateCoinTween.Play();
}

// Both the end of the distance count-up and RestartGame come here, and the flag lets only the
// first through; otherwise score 1000 with distance 250 would become 1250 and then 1500.
void EndScreen::AddDistanceBonus() {
    if (_distanceBonusPaid) return;
    _distanceBonusPaid = true;
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return;
    const int32_t score = engine::SaturatingAdd(game->Score(), game->Distance());
    game->SetScore(score);
    WriteCount(_scoreText, score);
    if (Vellicor::TextProxy* text = _scoreText.Get()) {
        engine::Tweens::PunchScale(text->transform(), engine::Vector3(0.25f), 0.7f, 10, 1.0f);
    }
    // Judged on the final score, bonus included; FinishLeaving uses the result to choose the
    // new-best screen.
    if (PlayerManager* profile = PlayerManager::Instance()) _showNewBest = profile->UpdateTopScore(score);
    if (_showNewBest) {
        if (Vellicor::TextProxy* best = _topScoreText.Get()) best->SetText(kNewBestText);
    }
    Save();
}

// --- leaving --------------------------------------------------------------------------------

void EndScreen::OnNextPressed() {
    // Without this check a second press during the leaving sequence would still change the start
    // screen flag.
    if (_state == ScreenState::Exit) return;
    if (PlayerManager* profile = PlayerManager::Instance()) profile->SetIsSkippingStartScreen(true);
    RestartGame();
}

void EndScreen::OnHomePressed() { RestartGame(); }

void EndScreen::OnSettingsPressed() { TryShowScreen(kSettingsScreen); }

void EndScreen::DebugLevel40() {
    if (_state == ScreenState::Exit) return;
    if (ChallengeManager* challenges = ChallengeManager::Instance()) {
        // Works as a toggle: rank 12 goes to 40, while 40 or more goes back to 1.
        challenges->SetChallengeRank(challenges->ChallengeRank() < kDebugRank ? kDebugRank : 1);
    }
    OnNextPressed();
}

// Begins the way out; the restart itself follows in FinishLeaving or in OnEnable. Exit is set
// first, so further presses are ignored while the leaving sequence runs.
void EndScreen::RestartGame() {
    if (_state == ScreenState::Exit) return;
    _state = ScreenState::Exit;
    Prepare();
    // The score has to finish before the distance: completed later, it would write the total
    // without the bonus over the label.
    _animateScoreTween.Complete();
    _animateDistanceTween.Complete();
    AddDistanceBonus();  // in case the count-up could not deliver it
    // A collect started by the reveal would die with the scene: the wallet gets all of it now.
    if (_coinCollect.IsActive()) {
        _coinCollect.Kill();
        StoreCreditedWallet();
    }
    if (ChallengeManager* challenges = ChallengeManager::Instance()) challenges->UpdateChallengesPreviousProgress();
    engine::Sequence& leaving = engine::Tweens::Sequence();
    // The flag keeps coins already collected from being credited a second time.
    if (ReadRun().coins > 0 && !_coinsCollected) {
        leaving.Append(MakeCoinCollect()).AppendInterval(kAfterCoinCollectWait);
    }
    engine::Ref<EndScreen> self(this);
    leaving
        .AppendCallback([self] {
            if (EndScreen* screen = self.Get()) screen->FinishLeaving();
        })
        .SetUpdate(engine::TimeMode::Scaled)
        .SetTarget(this);
}

// Returning early leaves _state at Exit, so OnEnable does the hiding and restarting after the
// new-best screen.
void EndScreen::FinishLeaving() {
    // The new-best screen's closing brings this screen back in Exit, whose enable hook restarts.
    if (_showNewBest && TryShowScreen(kNewBestScreen)) return;
    Hide();
    if (GameManager* game = GameManager::Instance()) game->RestartGame();
}

void EndScreen::AnimateCoinCollect() {
    if (_coinsCollected) return;
    MakeCoinCollect();
}

// Credits the run's coins and returns the animation that shows it. With 500 in the wallet and 30
// coins, 530 is saved first, the wallet in memory goes back to 500, then the label falls from 30
// to 0 while the wallet climbs to 530. The last callback stores 530 once more, so the end sum does
// not depend on the animation's steps.
engine::Tween& EndScreen::MakeCoinCollect() {
    _coinsCollected = true;
    // The collect owns the coin label from here on.
    _animateCoinTween.Kill();
    const int32_t coins = ReadRun().coins;
    const PlayerManager* profile = PlayerManager::Instance();
    const int32_t wallet = profile != nullptr ? profile->Coin() : 0;
    _creditedWallet = engine::SaturatingAdd(wallet, coins);
    // NOTE: durable before the count-up shows it, so a kill on the end screen loses no coin.
    StoreCreditedWallet();
    // Only the value in memory goes back, for the count-up to start from; no save follows here.
    if (PlayerManager* p = PlayerManager::Instance()) p->SetCoin(wallet);
    engine::Ref<Vellicor::TextProxy> label = _coinEarnedText;
    engine::Ref<EndScreen> self(this);
    engine::Sequence& collect =
        engine::Tweens::Sequence()
            .Append(engine::Tweens::Value(static_cast<double>(coins), 0.0, kCoinCollectSeconds,
                                          [label](double v) { WriteCount(label, engine::SaturatingTruncate(v)); }))
            .Join(engine::Tweens::Value(static_cast<double>(wallet), static_cast<double>(_creditedWallet),
                                        kCoinCollectSeconds,
                                        [](double v) {
                                            if (PlayerManager* p = PlayerManager::Instance()) {
                                                p->SetCoin(engine::SaturatingTruncate(v));
                                            }
                                        }))
            .AppendCallback([self] {
                if (EndScreen* screen = self.Get()) screen->StoreCreditedWallet();
            });
    collect.SetUpdate(engine::TimeMode::Scaled).SetTarget(this);
    // Kept so that OnApplicationPause and RestartGame can tell whether the count-up is still
    // running.
    _coinCollect = collect;
    return collect;
}

// Needs the sum that MakeCoinCollect puts into _creditedWallet; callers outside the collect first
// check that _coinCollect is active.
void EndScreen::StoreCreditedWallet() const {
    if (PlayerManager* profile = PlayerManager::Instance()) profile->SetCoin(_creditedWallet);
    Save();
}

void EndScreen::Save() {
    if (SaveManager* save = SaveManager::Instance()) save->Save();
}

// The button handlers and count-up starters are registered as methods so that they can be called
// by name; a changed string breaks whoever uses the old one.
void EndScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<EndScreen, Vellicor::Screen>()
        .Field("scoreText", &EndScreen::_scoreText)
        .Field("distanceText", &EndScreen::_distanceText)
        .Field("coinEarnedText", &EndScreen::_coinEarnedText)
        .Field("topScoreText", &EndScreen::_topScoreText)
        .Field("skipDeathAnimButton", &EndScreen::_skipDeathAnimButton)
        .Field("screenRoot", &EndScreen::_screenRoot)
        .Field("scorePane", &EndScreen::_scorePane)
        .Field("statsPane", &EndScreen::_statsPane)
        .Field("buttons", &EndScreen::_buttons)
        .Field("challengePane", &EndScreen::_challengePane)
        .Method("OnSkipDeathAnimation", &EndScreen::OnSkipDeathAnimation)
        .Method("OnNextPressed", &EndScreen::OnNextPressed)
        .Method("OnHomePressed", &EndScreen::OnHomePressed)
        .Method("OnSettingsPressed", &EndScreen::OnSettingsPressed)
        .Method("DebugLevel40", &EndScreen::DebugLevel40)
        .Method("AnimateScoreText", &EndScreen::AnimateScoreText)
        .Method("AnimateDistanceText", &EndScreen::AnimateDistanceText)
        .Method("AnimateCoinText", &EndScreen::AnimateCoinText)
        .Method("AnimateCoinCollect", &EndScreen::AnimateCoinCollect);
}
