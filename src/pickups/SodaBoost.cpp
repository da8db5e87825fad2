/*
 * Animates a waiting flight pickup and carries out its effect when collected. OnEnable starts two
 * endless tweens, the bob on the parent marker and the spin on the pickup itself. Collected hides
 * the bottle and starts the flight, and ReturnToPool later resets the object and shows the bottle
 * again for its next use.
 */
#include "pickups/SodaBoost.h"

#include "challenges/ChallengeManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "runner/InGameCharacter.h"
#include "track/InstancePool.h"

void SodaBoost::Awake() {
    if (!renderer.Get()) renderer = gameObject().GetComponentInChildren<engine::Renderer>(true);
}

void SodaBoost::OnEnable() {
    if (engine::Transform* marker = transform().parent()) {
        marker->SetPosition(marker->position() + engine::Vector3(0.0f, startYOffset, 0.0f));
        // The marker moves and the pickup turns, so the two tweens never write the same transform.
        // Yoyo plays each second rise back down.
        engine::Tweens::LocalMoveBy(*marker, engine::Vector3(0.0f, floatAmount, 0.0f), kBobSeconds)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::Tweens::LocalRotate(transform(), engine::Vector3(0.0f, 360.0f, 0.0f), kSpinSeconds,
                                engine::RotateMode::Beyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

void SodaBoost::Collected(InGameCharacter& character) {
    ShowBottle(false);
    character.Fly();
    // The flight has already started, so a missing challenge manager costs just the progress
    // count.
    if (ChallengeManager* challenges = ChallengeManager::Instance()) {
        challenges->IncrementChallengeAttribute(ChallengeAttribute::Boost, 1);
    }
}

void SodaBoost::ReturnToPool() {
    ResetCollectable();
    // The spin loops without end, so it has to be stopped explicitly.
    engine::Tweens::Kill(&transform());
    if (InstancePool* pool = InstancePool::Instance()) pool->ReturnBoost(&gameObject());
    // Undoes the hiding done by Collected.
    ShowBottle(true);
}

void SodaBoost::ShowBottle(bool visible) const {
    if (engine::GameObject* whole = model.Get()) {
        whole->SetActive(visible);
        return;
    }
    if (engine::Renderer* bottle = renderer.Get()) bottle->SetEnabled(visible);
}

void SodaBoost::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<SodaBoost, Collectable>()
        .Field("OnCollect", &SodaBoost::OnCollect)
        .Field("collectSound", &SodaBoost::_collectSound)
        .Field("floatAmount", &SodaBoost::floatAmount)
        .Field("startYOffset", &SodaBoost::startYOffset)
        .Field("renderer", &SodaBoost::renderer)
        .Field("model", &SodaBoost::model);
}
