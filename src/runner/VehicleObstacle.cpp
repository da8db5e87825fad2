/*
 * Offsets a vehicle from its obstacle in proportion to the distance left to the runner, and hides
 * it in the opening segments of a zone.
 */
#include "runner/VehicleObstacle.h"

#include "game_flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/tween/Tweens.h"
#include "track/NPCCharacterSpawn.h"
#include "track/Segment.h"

namespace {

// Starts at the parent, so a Segment on the object itself is not found.
Segment* NearestSegment(const engine::Transform& from) {
    for (engine::Transform* t = from.parent(); t != nullptr; t = t->parent()) {
        if (Segment* segment = t->gameObject().GetComponent<Segment>()) return segment;
    }
    return nullptr;
}

}  // namespace

void VehicleObstacle::Start() {
    const Segment* segment = NearestSegment(transform());
    if (segment == nullptr) {
        engine::Log::Warning("VehicleObstacle '{}' is not under a Segment; it is shown wherever it is", name());
        return;
    }
    gameObject().SetActive(segment->ZoneSegmentIndex() >= kFirstSegmentWithVehicles);
}

void VehicleObstacle::FixedUpdate() {
    const GameManager* game = GameManager::Instance();
    if (game == nullptr || game->currentGameStatus != GameStatus::running) return;
    engine::Transform* root = _vehicleRoot.Get();
    if (root == nullptr) return;
    engine::Vector3 local = root->localPosition();
    // With factor 1 and a length of about 0.97, an obstacle at z 25 gives 19.03 and at z 15 gives
    // 9.03: the offset shrinks by 10 while the obstacle itself moves 10.
    local.z = (transform().position().z - _characterZPos - _vehicleLength) * _speedFactor;
    root->SetLocalPosition(local);
}

void VehicleObstacle::Hit() {
    if (NPCCharacterSpawn* driver = _characterSpawn.Get()) driver->Hit();
    // Finishing the old punch first keeps repeated hits from adding up their tilt.
    engine::Tweens::Kill(&transform(), true);
    engine::Tweens::PunchRotation(transform(), engine::Vector3(-10.0f, 0.0f, 0.0f), 1.0f, 1, 1.0f);
}
