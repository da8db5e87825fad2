/*
 * Pulls pickups within a radius towards the magnet and fades its aura in and out as it is switched
 * on and off. Each physics step adds to the velocity stored in the pickup, moves it and stamps the
 * pull time, which keeps Collectable from being released too early. The end of the run switches
 * the magnet off.
 */
#include "pickups/CollectableMagnet.h"

#include "game_flow/GameManager.h"
#include "pickups/Collectable.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "runner/InGameCharacter.h"

#include <cmath>

namespace {
constexpr std::string_view kFadeParameter = "_Fade";
constexpr size_t kExpectedHits = 32;
}  // namespace

// FixedUpdate reuses this buffer for its overlap query, so the room is made once, up front.
CollectableMagnet::CollectableMagnet() { _hits.reserve(kExpectedHits); }

void CollectableMagnet::Start() {
    // The boost magnet rests while the runner flies; magnets on other masks ignore flights.
    if (layer == 0 || layer != engine::LayerMask::GetMask({"Boost"})) return;
    InGameCharacter* runner = InGameCharacter::Instance();
    if (!runner) return;
    _flyingStart = runner->OnFlyingStart().AddListener([this] { SetEnabled(false); });
    _flyingStop = runner->OnFlyingStop().AddListener([this] { SetEnabled(true); });
}

void CollectableMagnet::PrepareAura() {
    // The result is unused; the call matters for having the material asked for before the first
    // fade.
    if (engine::MeshRenderer* aura = mesh.Get()) aura->material();
}

void CollectableMagnet::OnEnable() {
    engine::MeshRenderer* aura = mesh.Get();
    if (!aura) return;
    aura->SetEnabled(true);
    // NaN means the material's own fade has not been read yet. It is stored once, before any fade
    // changes it: with 0.8 in the material, the first enable stores 0.8, sets 0 and fades up to
    // 0.8, and later enables reuse the stored value.
    if (std::isnan(initialFade)) {
        initialFade = aura->material().GetFloat(kFadeParameter);
        aura->material().SetFloat(kFadeParameter, 0.0f);
    }
    FadeAura(initialFade);
}

void CollectableMagnet::OnDisable() {
    if (mesh.Get()) FadeAura(0.0f);
}

// Needs a live mesh, which both callers check. The old tween is killed first so that two do not
// write the parameter, and the new one starts from the current value, so a half-finished fade
// turns around smoothly.
void CollectableMagnet::FadeAura(float to) {
    meshTween.Kill();
    engine::MeshRenderer* aura = mesh.Get();
    meshTween = engine::Tweens::To<float>([aura] { return aura->material().GetFloat(kFadeParameter); },
                                          [aura](float v) { aura->material().SetFloat(kFadeParameter, v); }, to,
                                          kFadeSeconds)
                    .SetTarget(aura);
}

void CollectableMagnet::FixedUpdate() {
    if (const GameManager* game = GameManager::Instance(); game && game->currentGameStatus == GameStatus::endgame) {
        SetEnabled(false);
        return;
    }
    const engine::Vector3 c = transform().position();
    engine::Physics::OverlapSphere(c, radius, layer, _hits);
    const float pull = strength * G;
    const float now = static_cast<float>(engine::Time::time());
    for (engine::Collider* hit : _hits) {
        Collectable* pickup = hit->gameObject().GetComponent<Collectable>();
        if (!pickup || pickup->IsCollected()) continue;
        engine::Transform& t = pickup->transform();
        const engine::Vector3 p = t.position();
        const engine::Vector3 d = c - p;
        const float distance = glm::length(d);
        // A pickup exactly at the centre has no direction, and both divisions below would be by
        // zero.
        if (distance == 0.0f) continue;
        // The pull falls with the square of the distance and builds up step by step: with a pull
        // of 0.2, a pickup 2 units away gains 0.05 per step, one at 0.5 units gains 0.8. The cap
        // below then shortens the velocity without turning it.
        engine::Vector3 v = pickup->Velocity() + (d / distance) * (pull / (distance * distance));
        const float speed = glm::length(v);
        if (speed > maxPullSpeed) v = v / speed * maxPullSpeed;
        pickup->SetVelocity(v);
        t.SetPosition(p + v);
        pickup->SetLastPullTime(now);
    }
}

void CollectableMagnet::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<CollectableMagnet>()
        .Field("radius", &CollectableMagnet::radius)
        .Field("strength", &CollectableMagnet::strength)
        .Field("maxPullSpeed", &CollectableMagnet::maxPullSpeed)
        .Field("layer", &CollectableMagnet::layer)
        .Field("mesh", &CollectableMagnet::mesh);
}
