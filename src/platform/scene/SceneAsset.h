#pragma once
// SceneAsset: a scene file "scenes/<name>.json" — {"name": ..., "roots": [<prefab-shaped nodes>]} —
// read once and built every time the scene loads. Paths written in a scene file start with a root's
// name: "Level/Spawn".

#include "platform/scene/detail/PrefabNode.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneAsset {
public:
    static constexpr std::string_view StaticTypeName() { return "SceneAsset"; }

    // The Resources loader; nullptr when the file is absent or unreadable (logged).
    static std::shared_ptr<SceneAsset> Load(std::string_view name);
    static std::shared_ptr<SceneAsset> FromJson(std::string_view name, const nlohmann::json& json,
                                                std::string_view file = {});

    SceneAsset(std::string name, std::string file, std::shared_ptr<const std::vector<detail::PrefabNode>> roots,
               int loadErrors)
        : name_(std::move(name)), file_(std::move(file)), roots_(std::move(roots)), loadErrors_(loadErrors) {}

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    int loadErrors() const { return loadErrors_; }
    std::size_t rootCount() const { return roots_->size(); }
    // Shares ownership of the whole tree.
    std::shared_ptr<const detail::PrefabNode> Root(std::size_t index) const {
        return std::shared_ptr<const detail::PrefabNode>(roots_, &(*roots_)[index]);
    }

private:
    std::string name_;
    std::string file_;
    std::shared_ptr<const std::vector<detail::PrefabNode>> roots_;
    int loadErrors_ = 0;
};

}  // namespace engine
