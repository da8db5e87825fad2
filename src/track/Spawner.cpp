/*
 * Snaps x to one of three lanes, leaving y and z unchanged.
 */
#include "track/Spawner.h"

engine::Vector3 Spawner::FixLanePosition(const engine::Vector3& pos) {
    float lane = 0.0f;
    if (pos.x < -1.0f) lane = -kLaneWidth;
    if (pos.x > 1.0f) lane = kLaneWidth;
    return {lane, pos.y, pos.z};
}
