/*
 * Runs a balloon from its idle bob to its return to the candy pool. Enabling starts the bob,
 * collecting swaps it for a knock, and the knock's end calls Pop, which pays out and starts the
 * burst. The routine Pop starts then sets _finishedCollecting, the flag that holds back release
 * until the burst is over.
 */
#include "pickups/Balloon.h"

#include "challenges/ChallengeManager.h"
#include "framework/SoundManager.h"
#include "game_flow/GameConstants.h"
#include "game_flow/GameManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/LODGroup.h"
#include "platform/tween/Tweens.h"
#include "runner/InGameCharacter.h"
#include "track/InstancePool.h"

// Builds the claim from the same coroutine that Pop starts, so the two must stay in step if Pop
// ever waits on another routine.
Balloon::Balloon() : _burstWaitFrame(engine::RoutineFrameClaim::For([this] { return WaitForBurst(0.0f); })) {}

void Balloon::Awake() { _lodGroup = gameObject().GetComponentInChildren<engine::LODGroup>(true); }

void Balloon::OnEnable() {
    ShowModel(true);
    engine::Transform& t = transform();
    // The offset is added to the current position, so the balloon must be placed before it is
    // enabled; the bob then rises from the raised height.
    t.SetPosition(t.position() + engine::Vector3(0.0f, startYOffset, 0.0f));
    engine::Tweens::LocalMoveBy(t, engine::Vector3(0.0f, floatAmount, 0.0f), kBobSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void Balloon::Collected(InGameCharacter& character) {
    engine::Transform& t = transform();
    const engine::Vector3 away = t.position() - character.transform().position();
    const float length = glm::length(away);
    // Unit direction away from the runner, so the knock covers one unit at any distance: an offset
    // of (0, 0, 2) gives (0, 0, 1). With both at the same point the division would be by zero,
    // hence the fixed +Z.
    const engine::Vector3 d = length > 0.0f ? away / length : engine::Vector3(0.0f, 0.0f, 1.0f);
    // The bob loops forever and would fight the knock over the position. Killing after the new
    // tweens start would take them too.
    engine::Tweens::Kill(&t);
    engine::Tweens::PunchScale(t, engine::Vector3(-0.25f), kSquashSeconds, 3, 1.0f).SetEase(engine::Ease::InOutSine);
    engine::Tweens::MoveBy(t, d, kKnockSeconds).OnComplete([this] { Pop(); });
}

void Balloon::Pop() {
    if (GameManager* game = GameManager::Instance()) {
        game->IncrementScoreWithStinger(GameConstants::Instance().BalloonScoreBonus(),
                                        transform().position() - engine::Vector3(0.0f, kScoreDrop, 0.0f));
    }
    if (ChallengeManager* challenges = ChallengeManager::Instance()) {
        // A party balloon counts towards its own challenge instead of CollectBalloon, not towards
        // both.
        challenges->IncrementChallengeAttribute(
            isPartyBalloon ? ChallengeAttribute::PopPartyBalloon : ChallengeAttribute::CollectBalloon, 1);
    }
    ShowModel(false);
    ShowShadow(false);
    if (!_popSound.empty()) {
        if (auto* sound = Vellicor::SoundManager::Instance()) sound->PlayRandom(_popSound);
    }
    ShowBurst(true);
    const engine::ParticleSystem* burst = particleEffect.Get();
    // Without a particle system the wait is zero seconds, yet the routine must still run, as it
    // alone sets _finishedCollecting.
    StartRoutine(WaitForBurst(burst ? burst->duration : 0.0f));
}

engine::Routine Balloon::WaitForBurst(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    _finishedCollecting = true;
}

// Replaces the base rule, so a recent magnet pull does not delay release. With a burst of 1
// second, a collected balloon is held for about 0.5 + 1 seconds.
bool Balloon::ReadyForRelease() const { return !IsCollected() || _finishedCollecting; }

void Balloon::ReturnToPool() {
    ResetCollectable();
    // Stops the endless bob, or what is left of the squash, which at 1.25 seconds outlasts the
    // knock. The model stays hidden here until OnEnable shows it.
    engine::Tweens::Kill(&transform());
    if (InstancePool* pool = InstancePool::Instance()) pool->ReturnCandy(&gameObject());
    ShowShadow(true);
    ShowBurst(false);
    _finishedCollecting = false;
}

void Balloon::ShowModel(bool visible) const {
    if (engine::LODGroup* lod = _lodGroup.Get()) lod->SetEnabled(visible);
}

void Balloon::ShowShadow(bool visible) const {
    if (engine::GameObject* shadow = shadowProjector.Get()) shadow->SetActive(visible);
}

void Balloon::ShowBurst(bool visible) const {
    if (engine::ParticleSystem* burst = particleEffect.Get()) burst->gameObject().SetActive(visible);
}

void Balloon::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<Balloon, Collectable>()
        .Field("OnCollect", &Balloon::OnCollect)
        .Field("collectSound", &Balloon::_collectSound)
        .Field("floatAmount", &Balloon::floatAmount)
        .Field("startYOffset", &Balloon::startYOffset)
        .Field("isPartyBalloon", &Balloon::isPartyBalloon)
        .Field("particleEffect", &Balloon::particleEffect)
        .Field("shadowProjector", &Balloon::shadowProjector)
        .Field("popSound", &Balloon::_popSound)
        .Method("Pop", &Balloon::Pop);
}
