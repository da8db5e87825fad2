#pragma once
// PrefabExpander: reads the node tree of one prefab or scene file into PrefabNodes — inlining
// nested prefab instances with their overrides and catching prefab cycles — reporting each fault
// once, with the file and the object path.

#include "platform/scene/detail/PrefabNode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {

class PrefabExpander {
public:
    // `file` names the asset in messages and in the nodes it makes: "prefabs/Coin.json".
    explicit PrefabExpander(std::string file) : file_(std::move(file)), fileText_(file_) {}

    // Reads `node` (a plain node or a {"prefab": ...} instance) below `parentPath` ("" for a root).
    // False when the node is unusable (not an object); everything else builds with a fallback.
    bool Expand(const nlohmann::json& node, std::string_view parentPath, std::string_view defaultName, PrefabNode& out);

    int errorCount() const { return errors_; }

    // Marks a prefab as being loaded while it lives, so that an instance of it inside itself is
    // caught as a cycle instead of loading forever.
    class LoadScope {
    public:
        explicit LoadScope(std::string_view prefabName);
        ~LoadScope();
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;
    };

private:
    enum class Keys { Node, Instance, Override };

    void Report(std::string_view where, std::string_view message);
    void ReadValues(const nlohmann::json& j, PrefabNode& out, const std::string& where, Keys keys);
    // Takes "enabled" out of `fields`; unset when absent or not a boolean (reported).
    std::optional<bool> ReadEnabled(nlohmann::json& fields, const std::string& where);
    void ReadComponents(const nlohmann::json& list, PrefabNode& out, const std::string& where);
    void ReadChildren(const nlohmann::json& list, PrefabNode& out, const std::string& where);
    void ExpandInstance(const nlohmann::json& j, std::string_view parentPath, PrefabNode& out);
    void ApplyOverrides(const nlohmann::json& overrides, PrefabNode& instance, const std::string& where,
                        const std::string& prefabName);
    void ApplyPatches(const nlohmann::json& patches, PrefabNode& target, const std::string& where);

    std::string file_;
    SharedText fileText_;  // the same text, held once by every node and entry of this file
    int errors_ = 0;
};

}  // namespace engine::detail
