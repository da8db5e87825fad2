/*
 * Runs the whole content check as a list of named parts and returns the total of their faults. The
 * built-in parts cover asset files, prefabs and scenes; rules registered through AddContentRule
 * run after them, in the order they were added. CheckContent counts logged error lines through a
 * log sink, and RunPart compares that count with what each part reports. Rules must therefore be
 * added before CheckContent is called.
 */
#include "platform/app/ContentCheck.h"

#include "platform/app/AssetFileCheck.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneAsset.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

namespace engine {

namespace {

struct NamedRule {
    std::string name;
    ContentRule rule;
};

std::vector<NamedRule>& Rules() {
    // Built on first use, so a rule can be added even while other static objects are still being
    // initialised.
    static std::vector<NamedRule> rules;
    return rules;
}

int CheckPrefab(const std::string& name, Transform& scratch) {
    const std::shared_ptr<Prefab> prefab = Prefab::Load(name);
    if (!prefab) return 1;  // the loader logged why
    int faults = prefab->loadErrors();
    // Built under an inactive parent: every field is read, no component wakes.
    InstantiateOptions options;
    options.parent = &scratch;
    const InstantiateResult built = InstantiateChecked(*prefab, options);
    faults += built.errors;
    // Removed at once, so the objects of one prefab do not pile up under the scratch parent while
    // the next is checked.
    if (built.root) Object::DestroyImmediate(built.root);
    return faults;
}

int CheckPrefabs() {
    GameObject* scratch = GameObject::Create("ContentCheck");
    // Must come before the first prefab is built, since the inactive parent is what keeps the
    // components from waking.
    scratch->SetActive(false);
    int faults = 0;
    for (const std::string& name : AssetFileCheck::Names("prefabs", ".json")) {
        faults += CheckPrefab(name, scratch->transform());
    }
    Object::DestroyImmediate(scratch);
    return faults;
}

int CheckScenes() {
    int faults = 0;
    for (const std::string& name : AssetFileCheck::Names("scenes", ".json")) {
        // It shares the folder with the scenes but holds the list of them, which CheckSettings
        // looks at.
        if (name == "BuildSettings") continue;
        const std::shared_ptr<SceneAsset> scene = SceneAsset::Load(name);
        faults += scene ? scene->loadErrors() : 1;
    }
    return faults;
}

// Runs one part of the check. NOTE: every error line it logs is a fault, also one its count
// missed, and an exception ends only this part.
int RunPart(const std::string& name, const ContentRule& part, int& errorLines) {
    const int linesBefore = errorLines;
    int faults = 0;
    try {
        faults = part();
    } catch (const std::exception& e) {
        Log::Error("content check '{}' stopped early: {}; fix the asset it was reading, then check again", name,
                   e.what());
        faults = 1;
    } catch (...) {
        Log::Error("content check '{}' stopped early with an unknown error", name);
        faults = 1;
    }
    // The larger of the two and not their sum, since a counted fault is often logged as well: a
    // part that returns 1 but logs 3 error lines gives 3, and one that returns 2 and logs nothing
    // gives 2.
    return std::max(faults, errorLines - linesBefore);
}

}  // namespace

void AddContentRule(std::string name, ContentRule rule) { Rules().push_back({std::move(name), std::move(rule)}); }

int CheckContent() {
    int errorLines = 0;
    // The sink holds a reference to the local errorLines, so it must be removed before this
    // function returns. RunPart catches what the parts throw, so RemoveSink is still reached after
    // a failing part.
    const Log::SinkId counter = Log::AddSink([&errorLines](LogLevel level, std::string_view) {
        if (level == LogLevel::Error) ++errorLines;
    });
    std::vector<NamedRule> parts = {{"asset files", &AssetFileCheck::CheckAll},
                                    {"prefabs", &CheckPrefabs},
                                    {"scenes", &CheckScenes}};
    // The rules are copied, so a rule that registers another one while running does not disturb
    // the loop; the new one waits for the next call.
    parts.insert(parts.end(), Rules().begin(), Rules().end());
    std::vector<std::pair<std::string, int>> found;
    int faults = 0;
    for (const NamedRule& part : parts) {
        const int n = RunPart(part.name, part.rule, errorLines);
        if (n > 0) found.emplace_back(part.name, n);
        faults += n;
    }
    Log::RemoveSink(counter);
    // The per-part totals come last, below the individual error lines, and only for parts with
    // faults.
    for (const auto& [name, n] : found) Log::Error("content check '{}' found {} fault(s)", name, n);
    std::printf("content check: %d fault(s) in %s\n", faults, Resources::Root().string().c_str());
    return faults;
}

}  // namespace engine
