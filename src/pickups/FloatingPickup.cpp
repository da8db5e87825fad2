/*
 * Takes a pooled pickup through its cycle: OnEnable shows the model and starts two endless tweens,
 * Collected pays out through whichever managers exist and swaps model and shadow for the particle
 * effect, and ReturnToPool brings back the shadow and hides the effect. The model is not shown
 * again there but at the next enabling. ScoreBonus and Attribute let each kind decide what
 * Collected pays and counts.
 */
#include "pickups/FloatingPickup.h"

#include "challenges/ChallengeManager.h"
#include "game_flow/GameManager.h"
#include "platform/object/GameObject.h"
#include "platform/render/LODGroup.h"
#include "platform/tween/Tweens.h"
#include "track/InstancePool.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* go = object.Get()) go->SetActive(visible);
}
}  // namespace

void FloatingPickup::Awake() { _lodGroup = gameObject().GetComponentInChildren<engine::LODGroup>(true); }

void FloatingPickup::OnEnable() {
    ShowModel(true);
    engine::Transform& t = transform();
    // Starting half a sway to one side centres the swing: with 40 degrees it turns from -20 to +20
    // and back.
    t.SetRotation(engine::EulerDegrees(engine::Vector3(0.0f, -kSwayDegrees / 2.0f, 0.0f)));
    engine::Tweens::LocalRotateBy(t, engine::Vector3(0.0f, kSwayDegrees, 0.0f), kCycleSeconds)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo);
    // NOTE: the bob belongs to the spawn marker; the pickup never stops it. It runs in the marker's
    // own space, so the pickup rides along with its segment down the track.
    if (engine::Transform* marker = t.parent()) {
        marker->SetPosition(marker->position() + engine::Vector3(0.0f, startYOffset, 0.0f));
        engine::Tweens::LocalMoveBy(*marker, engine::Vector3(0.0f, floatAmount, 0.0f), kCycleSeconds)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void FloatingPickup::Collected(InGameCharacter& /*character*/) {
    if (GameManager* game = GameManager::Instance()) game->IncrementScoreWithStinger(ScoreBonus(), transform().position());
    if (ChallengeManager* challenges = ChallengeManager::Instance()) {
        challenges->IncrementChallengeAttribute(Attribute(), 1);
    }
    ShowModel(false);
    Show(shadowProjector, false);
    Show(particleEffect, true);
}

void FloatingPickup::ReturnToPool() {
    ResetCollectable();
    // The sway loops forever, so it has to be killed here; the next OnEnable resets the rotation
    // and starts a new one.
    engine::Tweens::Kill(&transform());
    if (InstancePool* pool = InstancePool::Instance()) pool->ReturnCandy(&gameObject());
    Show(shadowProjector, true);
    Show(particleEffect, false);
}

// Without a LODGroup this does nothing, and a taken pickup would stay visible.
void FloatingPickup::ShowModel(bool visible) const {
    if (engine::LODGroup* lod = _lodGroup.Get()) lod->SetEnabled(visible);
}
