#pragma once
// How an asset names a component of any type by path, for fields of type Ref<Component>
// (lists of state owners and other mixed component lists).
//
//   "Managers/Profile"                                   the object's one component besides its Transform
//   {"path": "Managers", "component": "PlayerManager"}   a component picked by type name
//
// NOTE: include this header wherever such a field is registered; it specialises the engine's
// FieldTraits, and every user of FieldTraits<Ref<Component>> must see the same definition.

#include "platform/object/FieldTraits.h"

namespace engine {

template <>
struct FieldTraits<Ref<Component>> {
    static std::string Name() { return "component reference"; }
    static std::string Read(const Json& v, FieldContext& ctx, Ref<Component>& out);
};

}  // namespace engine
