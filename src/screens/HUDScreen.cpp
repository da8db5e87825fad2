/*
 * Runs the in-run display: it passes button presses to the GameManager, shows the tutorial prompt
 * and plays the challenge banner. The banner is driven by a signal: PrepareBanner connects to the
 * ChallengeManager, and each record it sends fills the banner's entry, plays the entry's progress
 * animation and then hides the banner. Awake and Start both try to connect, and OnDestroy ends the
 * connection. Missing objects are tolerated throughout, some with a warning.
 */
#include "screens/HUDScreen.h"

#include "challenges/ChallengeEntry.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeRecord.h"
#include "game_flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/tween/Tweens.h"

void HUDScreen::Awake() {
    Vellicor::Screen::Awake();
    PrepareBanner();
}

void HUDScreen::Start() {
    if (engine::GameObject* stinger = _challengeStinger.Get()) stinger->SetActive(false);
    PrepareBanner();
}

// Done as the HUD loads, so that the first run neither connects nor grows the banner's texts.
// Start catches a HUD that loaded before the challenge manager.
void HUDScreen::PrepareBanner() {
    // The live connection doubles as the "done" mark. Without this check, Start would connect a
    // second time after a successful Awake.
    if (_willComplete.Connected()) return;
    ChallengeManager* challenges = ChallengeManager::Instance();
    // Leaves the HUD unconnected, so the call from Start can try again.
    if (challenges == nullptr) return;
    _willComplete = challenges->OnWillCompleteChallenge.Connect(
        [this](const ChallengeRecord& record) { OnWillCompleteChallenge(record); });
    if (ChallengeEntry* entry = BannerEntry()) entry->ReserveDescription(challenges->LongestDescription());
}

// Looks the entry up afresh on each call and returns null if the banner, the child path or the
// component is missing, so callers have to check.
ChallengeEntry* HUDScreen::BannerEntry() const {
    engine::GameObject* stinger = _challengeStinger.Get();
    if (stinger == nullptr) return nullptr;
    engine::Transform* line = stinger->transform().Find(kBannerEntryPath);
    return line != nullptr ? line->gameObject().GetComponent<ChallengeEntry>() : nullptr;
}

// The connected lambda captures this, so it must not outlive the HUD.
void HUDScreen::OnDestroy() { _willComplete.Disconnect(); }

void HUDScreen::OnPausePressed() {
    if (GameManager* game = GameManager::Instance()) game->PauseGame();
}

void HUDScreen::OnPlayPressed() {
    if (GameManager* game = GameManager::Instance()) game->RestartGame();
}

void HUDScreen::ShowTutorial(int idx) {
    engine::GameObject* prompt = _tutorial.Get();
    if (prompt == nullptr) {
        engine::Log::Warning("HUDScreen '{}': _tutorial is not set; link the tutorial prompt object in the HUD prefab",
                             name());
        return;
    }
    engine::Animator* animator = prompt->GetComponent<engine::Animator>();
    // Held while the prompt comes up, then written, so that its first step already sees the prompt.
    // NOTE: the write comes after enabling: an animator whose object was inactive restarts with
    // default parameters when it is enabled again.
    if (animator != nullptr) animator->SetEnabled(false);
    prompt->SetActive(true);
    // A prompt without an Animator is still shown; only the choice by State is skipped.
    if (animator == nullptr) return;
    animator->SetEnabled(true);
    animator->SetInteger("State", idx);
}

void HUDScreen::HideTutorial() {
    if (engine::GameObject* prompt = _tutorial.Get()) prompt->SetActive(false);
}

void HUDScreen::OnWillCompleteChallenge(const ChallengeRecord& rec) {
    engine::GameObject* stinger = _challengeStinger.Get();
    if (stinger == nullptr) return;
    stinger->SetActive(true);
    ChallengeEntry* entry = BannerEntry();
    if (entry == nullptr) {
        engine::Log::Warning("HUDScreen '{}': the challenge banner has no ChallengeEntry at '{}'; fix the HUD prefab",
                             name(), kBannerEntryPath);
        // No sequence will run to hide the banner on this path, so it is taken down at once.
        stinger->SetActive(false);
        return;
    }
    entry->SetChallengeRecord(rec);
    engine::Ref<engine::GameObject> banner(stinger);
    // The hide callback is appended after the progress animation, so it runs once that has ended.
    // It holds a Ref and checks it again because the banner may be gone by then.
    engine::Tweens::Sequence()
        .Append(entry->AnimateProgress())
        .AppendCallback([banner] {
            // Runs on scaled time, so the banner follows the game's time scale rather than the
            // real clock.
            if (engine::GameObject* go = banner.Get()) go->SetActive(false);
        })
        .SetUpdate(engine::TimeMode::Scaled)
        .SetTarget(stinger);
}

void HUDScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<HUDScreen, Vellicor::Screen>()
        .Field("challengeStinger", &HUDScreen::_challengeStinger)
        .Field("tutorial", &HUDScreen::_tutorial)
        .Method("OnPausePressed", &HUDScreen::OnPausePressed)
        .Method("OnPlayPressed", &HUDScreen::OnPlayPressed)
        .Method("ShowTutorial", &HUDScreen::ShowTutorial)
        .Method("HideTutorial", &HUDScreen::HideTutorial);
}
