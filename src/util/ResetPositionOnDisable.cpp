/*
 * Start records the position and OnDisable writes it back. Both go by _local, so that flag must
 * not change in between.
 */
#include "util/ResetPositionOnDisable.h"

#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"

void ResetPositionOnDisable::Start() {
    _position = _local ? transform().localPosition() : transform().position();
    _recorded = true;
}

void ResetPositionOnDisable::OnDisable() {
    if (!_recorded) return;
    // Begins with the current position so that an unticked axis keeps its value: with only _y
    // ticked and (1, 0, 3) recorded, (5, 7, 2) becomes (5, 0, 2).
    engine::Vector3 p = _local ? transform().localPosition() : transform().position();
    if (_x) p.x = _position.x;
    if (_y) p.y = _position.y;
    if (_z) p.z = _position.z;
    if (_local) {
        transform().SetLocalPosition(p);
    } else {
        transform().SetPosition(p);
    }
}

void ResetPositionOnDisable::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<ResetPositionOnDisable>()
        .Field("local", &ResetPositionOnDisable::_local)
        .Field("x", &ResetPositionOnDisable::_x)
        .Field("y", &ResetPositionOnDisable::_y)
        .Field("z", &ResetPositionOnDisable::_z);
}
