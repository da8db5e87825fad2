#pragma once
// Prefab: a template of objects read from "prefabs/<name>.json", instantiated any number of times.
//
// File format (every key optional unless marked):
//   {"name": "Coin", "tag": "Untagged", "layer": "Default" (or 0..31), "active": true,
//    "position": [x,y,z], "rotation": [x,y,z] Euler degrees or [x,y,z,w], "scale": [x,y,z],
//    "components": [{"type": "Collectable" (required), "enabled": true, "speed": 2.0,
//                    "target": "Body/Spine01"}],
//    "children": [ <node of the same shape>,
//                  {"prefab": "Lamp" (required), <any node value above>,
//                   "components": [ <added to the instance's root> ], "children": [ <added under it> ],
//                   "overrides": {"Bulb": {<node values>, "components": {"Light": {"intensity": 2}},
//                                          "addComponents": [...], "addChildren": [...]},
//                                 "": {"active": false}}} ]}
// Component fields are set through the type registry. A path ("Body/Spine01", "" for the root)
// starts at the root of the file it is written in: inside Lamp.json at the Lamp instance, in an
// override written in Street.json at Street's root. "overrides" keys are paths inside the instance.
//
// Error policy: every fault is logged once, naming the file and the object path, and building goes
// on — a bad value leaves its field at its default, an unknown component type or child is left
// out, a missing or cyclic nested prefab becomes an empty object with the instance's name and
// placement. Only an unreadable file (bad JSON, no object) gives no prefab at all.

#include "platform/scene/detail/PrefabNode.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Prefab {
public:
    static constexpr std::string_view StaticTypeName() { return "Prefab"; }

    // The Resources loader: reads "prefabs/<name>.json"; nullptr when absent or unreadable.
    static std::shared_ptr<Prefab> Load(std::string_view name);
    // A prefab made in code (tests, generated content); `file` names it in messages.
    static std::shared_ptr<Prefab> FromJson(std::string_view name, const nlohmann::json& json,
                                            std::string_view file = {});

    Prefab(std::string assetName, std::string file, std::shared_ptr<const detail::PrefabNode> root, int loadErrors)
        : assetName_(std::move(assetName)), file_(std::move(file)), root_(std::move(root)), loadErrors_(loadErrors) {}

    // The root object's name; clones are called "<name>(Clone)".
    const std::string& name() const { return root_->name; }
    const std::string& assetName() const { return assetName_; }
    const std::string& file() const { return file_; }
    // Faults found while reading the file (already logged).
    int loadErrors() const { return loadErrors_; }
    const std::shared_ptr<const detail::PrefabNode>& root() const { return root_; }

private:
    std::string assetName_;
    std::string file_;
    std::shared_ptr<const detail::PrefabNode> root_;
    int loadErrors_ = 0;
};

}  // namespace engine
