/*
 * Drives a coin's spin, its collection animation and its return to the pool. OnEnable starts an
 * endless tween that feeds ShowSpin, which turns the 3D model and picks the billboard sprite
 * unless the coin is behind the camera. Collecting counts the coin at once, while the animation
 * plays on and borrows a sparkle from the pool. ReturnToPool may come in the middle of that, so it
 * stops the tweens and gives the sparkle back before the coin.
 */
#include "pickups/CoinCollectable.h"

#include "challenges/ChallengeManager.h"
#include "game_flow/GameManager.h"
#include "platform/core/SaturatingMath.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "track/InstancePool.h"

#include <algorithm>
#include <cmath>

void CoinCollectable::OnEnable() {
    // A reused coin may still hold a spin from its last use; two would both write the rotation and
    // the sprite.
    _rotateTween.Kill();
    // Nothing draws a headless run: its coins need no spin (the collider does not turn with it).
    if (engine::Engine::Current().renderingEnabled()) {
        // Coins along the track start their spin out of phase with each other.
        const float phase = transform().position().z * 4.0f / 360.0f;
        // Shows the starting angle now, before the tween's first update. A coin at z = 9 starts at
        // phase 0.1, one at z = 90 at phase 1.
        ShowSpin(phase);
        _rotateTween = engine::Tweens::Value(phase, phase + 1.0f, 1.0f, [this](float x) { ShowSpin(x); })
                           .SetEase(engine::Ease::Linear)
                           .SetLoops(-1, engine::LoopType::Restart)
                           .SetTarget(&gameObject());
    }
    ShowShadow(true);
}

namespace {

// The main camera's eye and view direction, looked up once a frame.
struct Eye {
    // The largest 64-bit value stands for "not looked up yet", so the first call does not match
    // the frame count.
    std::uint64_t frame = ~std::uint64_t{0};
    bool known = false;
    engine::Vector3 position{0.0f};
    engine::Vector3 forward{0.0f, 0.0f, 1.0f};
};

// One cache serves all coins. A missing camera is remembered for the frame as well, and a camera
// that moves later in the frame is noticed in the next one.
const Eye& CurrentEye() {
    static Eye eye;
    const std::uint64_t frame = engine::Time::frameCount();
    if (eye.frame == frame) return eye;
    eye.frame = frame;
    const engine::Camera* camera = engine::Camera::main();
    eye.known = camera != nullptr;
    if (camera != nullptr) {
        eye.position = camera->transform().position();
        eye.forward = camera->transform().forward();
    }
    return eye;
}

}  // namespace

// Behind the camera no one sees the spin: it picks up again, at the right angle, in view.
bool CoinCollectable::OutOfView() const {
    const Eye& eye = CurrentEye();
    // Tests the plane through the eye, not the view's edges: looking along +Z from z = 0, a coin
    // at z = -2 gives -2 and is skipped, while one far to the side still spins. Without a camera
    // every coin counts as in view.
    return eye.known && glm::dot(transform().position() - eye.position, eye.forward) < 0.0f;
}

void CoinCollectable::ShowSpin(float x) {
    if (OutOfView()) return;
    if (engine::Transform* model = _coin3dT.Get()) {
        // One loop is half a turn, so the restart is seamless for a model that looks the same from
        // both sides.
        model->SetLocalRotation(engine::EulerDegrees(engine::Vector3(0.0f, x * 180.0f, 0.0f)));
    }
    engine::SpriteRenderer* billboard = _coinBillboard.Get();
    // The empty check also protects the size() - 1 below, which would wrap around.
    if (!billboard || _coinSprites.empty()) return;
    const float f = x - std::floor(x);
    // Counts down as the phase grows: a fraction of 0 gives frame 63, and 0.5 gives 63 - 31 = 32.
    // With fewer sprites the index is capped, so ten sprites show the last one for frames 63 to 9.
    const int frame = kLastSpinFrame - static_cast<int>(std::floor(f * kLastSpinFrame));
    const size_t index = std::min(static_cast<size_t>(frame), _coinSprites.size() - 1);
    billboard->SetSprite(_coinSprites[index]);
}

void CoinCollectable::ShowShadow(bool visible) const {
    if (engine::GameObject* shadow = _shadow.Get()) shadow->SetActive(visible);
}

void CoinCollectable::Collected(InGameCharacter& /*character*/) {
    engine::Transform& t = transform();
    engine::Sequence& s = engine::Tweens::Sequence();
    // Rises for 0.2 seconds, then shrinks for 0.2; the sparkle comes at 0.25, just after the
    // shrinking starts.
    s.Append(engine::Tweens::LocalMoveBy(t, engine::Vector3(0.0f, 1.0f, 0.0f), 0.2f))
        .Append(engine::Tweens::Scale(t, 0.0f, 0.2f))
        .InsertCallback(kEffectDelay, [this] {
            if (InstancePool* pool = InstancePool::Instance()) {
                effect = pool->GetCoinEffect(transform().position(), &transform());
            }
        })
        .SetTarget(&gameObject());
    _collectSequence = s;

    if (GameManager* game = GameManager::Instance()) {
        // Saturates, so a count at its maximum stays there instead of wrapping to a negative
        // number.
        game->SetCoinCollectedThisRun(engine::SaturatingAdd(game->CoinCollectedThisRun(), 1));
    }
    if (ChallengeManager* challenges = ChallengeManager::Instance()) {
        challenges->IncrementChallengeAttribute(ChallengeAttribute::CollectCoin, 1);
    }
    ShowShadow(false);
}

void CoinCollectable::ReturnToPool() {
    ResetCollectable();
    _rotateTween.Kill();
    engine::Tweens::Kill(&transform());
    // Must stop before the coin is pooled, or the pending callback could fetch a sparkle for a
    // coin no longer in use.
    _collectSequence.Kill();
    ShowShadow(false);
    InstancePool* pool = InstancePool::Instance();
    if (engine::GameObject* sparkle = effect.Get()) {
        if (pool) pool->ReturnCoinEffect(sparkle);
    }
    // Forgets the sparkle so that the coin's next return cannot hand the same one back again.
    effect.Reset();
    if (pool) pool->ReturnCoin(&gameObject());
}

void CoinCollectable::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<CoinCollectable, Collectable>()
        .Field("OnCollect", &CoinCollectable::OnCollect)
        .Field("collectSound", &CoinCollectable::_collectSound)
        .Field("shadow", &CoinCollectable::_shadow)
        .Field("coin3dT", &CoinCollectable::_coin3dT)
        .Field("coinBillboard", &CoinCollectable::_coinBillboard)
        .Field("coinSprites", &CoinCollectable::_coinSprites);
}
