#pragma once
// PrefabNode: one object of a prefab or scene file after loading — nested prefab instances inlined,
// their overrides applied, node values checked — ready to be built any number of times.

#include "platform/core/Math.h"
#include "platform/scene/detail/ComponentEntry.h"
#include "platform/scene/detail/SharedText.h"

#include <string>
#include <vector>

namespace engine::detail {

struct PrefabNode {
    std::string name;
    // Names an override replaced: paths written in the nested prefab still find the object by them.
    std::vector<std::string> formerNames;
    SharedText file;         // the asset that wrote this node; components and children inherit it
    bool scopeRoot = false;  // the root of an instance of `file`: its paths start here
    std::string tag = "Untagged";
    std::string layerName;   // resolved against the project's layers when built; empty: `layer`
    int layer = 0;
    bool active = true;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f, 1.0f, 1.0f};
    std::vector<ComponentEntry> components;
    std::vector<PrefabNode> children;
};

}  // namespace engine::detail
