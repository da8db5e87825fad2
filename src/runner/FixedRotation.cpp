/*
 * Reapplies the configured world rotation at each LateUpdate, replacing inherited turns.
 */
#include "runner/FixedRotation.h"

#include "platform/object/Transform.h"

void FixedRotation::LateUpdate() { transform().SetRotation(engine::EulerDegrees(rot)); }
