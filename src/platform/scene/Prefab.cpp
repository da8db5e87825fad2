/*
 * Reads a prefab's JSON into a shared node tree from which instances are later built. Load finds
 * the file and FromJson checks its outer shape, then PrefabExpander fills the nodes and counts the
 * faults that do not prevent a prefab.
 */
#include "platform/scene/Prefab.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/resources/Resources.h"
#include "platform/scene/detail/PrefabExpander.h"

namespace engine {

std::shared_ptr<Prefab> Prefab::Load(std::string_view name) {
    const auto asset = Resources::LoadJson("prefabs", name);
    return asset ? FromJson(name, asset->json, asset->file) : nullptr;
}

std::shared_ptr<Prefab> Prefab::FromJson(std::string_view name, const nlohmann::json& json, std::string_view file) {
    const std::string fileName = file.empty() ? fmt::format("prefabs/{}.json", name) : std::string(file);
    if (!json.is_object()) {
        Log::Error("{}: a prefab is one JSON object {{\"name\": ..., \"components\": [...]}}, got {}; no prefab is made",
                   fileName, detail::Describe(json));
        return nullptr;
    }
    if (json.contains("prefab")) {
        Log::Error("{}: the root of a prefab cannot itself be a prefab instance; put the instance in \"children\"",
                   fileName);
        return nullptr;
    }
    detail::PrefabExpander::LoadScope loading(name);
    detail::PrefabExpander expander(fileName);
    auto root = std::make_shared<detail::PrefabNode>();
    // Only the last part of the asset name is passed on for the root: "Props/Lamp" gives "Lamp",
    // and a name without a slash is passed whole.
    const size_t slash = name.rfind('/');
    expander.Expand(json, "", slash == std::string_view::npos ? name : name.substr(slash + 1), *root);
    // Marks where this file's paths start; the search for an enclosing instance in Instantiate.cpp
    // stops only at nodes with this flag.
    root->scopeRoot = true;
    return std::make_shared<Prefab>(std::string(name), fileName, std::move(root), expander.errorCount());
}

}  // namespace engine
