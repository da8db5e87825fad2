#pragma once
// ComponentEntry: one component of a loaded prefab node — its type, the fields to set and the file
// that wrote them.

#include "platform/scene/detail/SharedFields.h"
#include "platform/scene/detail/SharedText.h"

#include <optional>
#include <string>

namespace engine {

class TypeInfo;

namespace detail {

struct ComponentEntry {
    const TypeInfo* type = nullptr;  // never null: unknown types are dropped when the file loads
    std::string typeName;
    SharedFields fields;          // the entry without "type" and "enabled"
    SharedText file;              // the asset the entry is written in: its paths start at that asset's root
    std::optional<bool> enabled;  // unset: as the component is created (enabled)
    // A patch sets fields of the object's first component of this type instead of adding one.
    bool patch = false;
};

}  // namespace detail
}  // namespace engine
