/*
 * Turns a scene file into a list of root node trees, which SceneManager builds anew on each load.
 * Without a "roots" list there is no asset; unknown keys and faults inside the nodes are logged
 * and added up in the asset's loadErrors.
 */
#include "platform/scene/SceneAsset.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/resources/Resources.h"
#include "platform/scene/detail/PrefabExpander.h"

namespace engine {

std::shared_ptr<SceneAsset> SceneAsset::Load(std::string_view name) {
    const auto asset = Resources::LoadJson("scenes", name);
    return asset ? FromJson(name, asset->json, asset->file) : nullptr;
}

std::shared_ptr<SceneAsset> SceneAsset::FromJson(std::string_view name, const nlohmann::json& json,
                                                 std::string_view file) {
    const std::string fileName = file.empty() ? fmt::format("scenes/{}.json", name) : std::string(file);
    if (!json.is_object() || !json.contains("roots") || !json["roots"].is_array()) {
        Log::Error("{}: a scene is {{\"name\": ..., \"roots\": [nodes]}}, got {}; the scene cannot load", fileName,
                   detail::Describe(json));
        return nullptr;
    }
    int errors = 0;
    // A missing "name" is accepted. A different one only warns and is not counted as an error,
    // since the asset takes the name it was asked for.
    if (auto it = json.find("name"); it != json.end() && (!it->is_string() || it->get<std::string>() != name)) {
        Log::Warning("{}: \"name\" is {} but the file is called '{}'; the scene is known by its file name",
                     fileName, detail::Describe(*it), name);
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "name" && it.key() != "roots") {
            Log::Error("{}: unknown key '{}'; a scene has \"name\" and \"roots\"", fileName, it.key());
            ++errors;
        }
    }
    detail::PrefabExpander expander(fileName);
    auto roots = std::make_shared<std::vector<detail::PrefabNode>>();
    for (const auto& node : json["roots"]) {
        detail::PrefabNode root;
        // A root that cannot be expanded is left out and the later ones move up: if the second of
        // three fails, the third becomes Root(1).
        if (expander.Expand(node, "", "GameObject", root)) roots->push_back(std::move(root));
    }
    return std::make_shared<SceneAsset>(std::string(name), fileName, std::move(roots), errors + expander.errorCount());
}

}  // namespace engine
