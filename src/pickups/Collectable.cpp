/*
 * Holds the collect-once flag and the pull state shared by the pickup kinds. Collect runs the
 * reactions and sets the flag, ReadyForRelease reads both, and ResetCollectable clears them for
 * reuse.
 */
#include "pickups/Collectable.h"

#include "framework/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"

namespace {
// A pickup pulled more recently than this survives the recycling of its segment.
constexpr float kPullGraceSeconds = 1.0f;
}  // namespace

void Collectable::Collect(InGameCharacter& character) {
    if (_isCollected) return;
    OnCollect.Invoke();
    Collected(character);
    if (!_collectSound.empty()) {
        if (auto* sound = Vellicor::SoundManager::Instance()) sound->PlayRandom(_collectSound);
    }
    _isCollected = true;
}

bool Collectable::ReadyForRelease() const {
    // At time 10 a pull at 9.5 still holds the pickup, one at 8.9 does not. A pickup never pulled
    // holds 0, so it becomes ready once game time passes 1 second.
    return _isCollected || _lastPullTime < static_cast<float>(engine::Time::time()) - kPullGraceSeconds;
}

void Collectable::ReturnToPool() { ResetCollectable(); }

void Collectable::ResetCollectable() {
    _isCollected = false;
    // Magnets add to this velocity, so a leftover would carry into the next use.
    _velocity = engine::Vector3(0.0f);
    _lastPullTime = 0.0f;
}

void Collectable::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<Collectable>()
        .Field("OnCollect", &Collectable::OnCollect)
        .Field("collectSound", &Collectable::_collectSound)
        .Method("ReturnToPool", &Collectable::ReturnToPool);
}
