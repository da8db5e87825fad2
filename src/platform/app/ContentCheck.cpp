#include "platform/app/ContentCheck.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneAsset.h"

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

struct NamedRule {
    std::string name;
    ContentRule rule;
};

std::vector<NamedRule>& Rules() {
    static std::vector<NamedRule> rules;
    return rules;
}

// Asset names ("road/Segment01") of the JSON files under a folder of the asset root.
std::vector<std::string> AssetNames(const std::string& folder, const std::string& suffix = ".json") {
    std::vector<std::string> names;
    const std::filesystem::path root = Resources::Root() / folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return names;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string rel = std::filesystem::relative(it->path(), root, ec).generic_string();
        if (!it->is_regular_file() || rel.size() <= suffix.size() || rel.rfind(suffix) != rel.size() - suffix.size()) {
            continue;
        }
        names.push_back(rel.substr(0, rel.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

int CheckPrefabs(Transform& scratch) {
    int faults = 0;
    for (const std::string& name : AssetNames("prefabs")) {
        const std::shared_ptr<Prefab> prefab = Prefab::Load(name);
        if (!prefab) {
            ++faults;  // the loader logged why
            continue;
        }
        faults += prefab->loadErrors();
        // Built under an inactive parent: every field is read, no component wakes.
        InstantiateOptions options;
        options.parent = &scratch;
        const InstantiateResult built = InstantiateChecked(*prefab, options);
        faults += built.errors;
        if (built.root) Object::DestroyImmediate(built.root);
    }
    return faults;
}

int CheckScenes() {
    int faults = 0;
    for (const std::string& name : AssetNames("scenes")) {
        if (name == "BuildSettings") continue;
        const std::shared_ptr<SceneAsset> scene = SceneAsset::Load(name);
        faults += scene ? scene->loadErrors() : 1;
    }
    return faults;
}

}  // namespace

void AddContentRule(std::string name, ContentRule rule) { Rules().push_back({std::move(name), std::move(rule)}); }

int CheckContent() {
    GameObject* scratch = GameObject::Create("ContentCheck");
    scratch->SetActive(false);
    int faults = CheckPrefabs(scratch->transform()) + CheckScenes();
    Object::DestroyImmediate(scratch);
    for (const NamedRule& r : Rules()) {
        const int n = r.rule();
        if (n > 0) Log::Error("content rule '{}' found {} fault(s)", r.name, n);
        faults += n;
    }
    std::printf("content check: %d fault(s) in %s\n", faults, Resources::Root().string().c_str());
    return faults;
}

}  // namespace engine
