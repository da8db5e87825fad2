/*
 * Fills the engine-wide tag and layer tables from JSON. Every way through both entry points first
 * puts the tables back to the built-in ones, so nothing from an earlier load stays behind. A bad
 * entry is logged, counted and skipped while the others still apply. LoadProjectSettings drops
 * that count and reports only whether the file could be found and parsed.
 */
#include "platform/scene/ProjectSettings.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/Layers.h"
#include "platform/resources/Resources.h"

#include <charconv>

namespace engine {

namespace {

constexpr const char* kFile = "ProjectSettings.json";

// A value that is not a list counts as one fault; otherwise each bad entry counts as one.
// ["Player", "", 5] defines "Player" and returns 2.
int ApplyTags(const nlohmann::json& tags, std::string_view source) {
    if (!tags.is_array()) {
        Log::Error("{}: tags: expected a list of tag names, got {}", source, detail::Describe(tags));
        return 1;
    }
    int errors = 0;
    for (size_t i = 0; i < tags.size(); ++i) {
        if (!tags[i].is_string() || tags[i].get<std::string>().empty()) {
            Log::Error("{}: tags[{}]: expected a tag name, got {}", source, i, detail::Describe(tags[i]));
            ++errors;
            continue;
        }
        Tags::Define(tags[i].get<std::string>());
    }
    return errors;
}

int ApplyLayers(const nlohmann::json& layers, std::string_view source) {
    if (!layers.is_object()) {
        Log::Error("{}: layers: expected {{\"8\": \"LayerName\", ...}}, got {}", source, detail::Describe(layers));
        return 1;
    }
    int errors = 0;
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        const std::string& key = it.key();
        int index = -1;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
        // The whole key must be a number: "8" passes, "8a" stops before its end, and an empty key
        // gives an error code. "-1" does parse, and is turned away by the range check below.
        const bool isIndex = ec == std::errc() && end == key.data() + key.size();
        if (!isIndex || index < 0 || index >= LayerMask::kLayerCount) {
            Log::Error("{}: layers[\"{}\"]: the key must be a layer number 0..31", source, key);
            ++errors;
            continue;
        }
        if (!it.value().is_string() || it.value().get<std::string>().empty()) {
            Log::Error("{}: layers[\"{}\"]: expected a layer name, got {}", source, key, detail::Describe(it.value()));
            ++errors;
            continue;
        }
        const std::string name = it.value().get<std::string>();
        // Naming layer 0 "Default" is allowed and falls through to the same calls as any other
        // layer.
        if (index == 0 && name != "Default") {
            Log::Error("{}: layers[\"0\"]: layer 0 is always \"Default\"; '{}' is ignored", source, name);
            ++errors;
            continue;
        }
        // Keeps each name on one layer, so that looking up a layer by name has one answer. Entries
        // already applied in this loop count too, and keys come in text order: if "10" and "8"
        // both ask for "Platform", 10 gets it and 8 is a fault. Repeating a layer's present name
        // is fine.
        const int existing = LayerMask::NameToLayer(name);
        if (existing >= 0 && existing != index) {
            Log::Error("{}: layers[\"{}\"]: '{}' is already layer {}; give each layer its own name", source, key, name,
                       existing);
            ++errors;
            continue;
        }
        LayerMask::SetLayerName(index, name);
    }
    return errors;
}

}  // namespace

int ApplyProjectSettings(const nlohmann::json& settings, std::string_view source) {
    Tags::Reset();
    LayerMask::Reset();
    if (!settings.is_object()) {
        Log::Error("{}: expected {{\"tags\": [...], \"layers\": {{...}}}}, got {}", source, detail::Describe(settings));
        return 1;
    }
    int errors = 0;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (it.key() == "tags") {
            errors += ApplyTags(it.value(), source);
        } else if (it.key() == "layers") {
            errors += ApplyLayers(it.value(), source);
        } else {
            Log::Error("{}: unknown key '{}'; the settings have \"tags\" and \"layers\"", source, it.key());
            ++errors;
        }
    }
    return errors;
}

bool LoadProjectSettings() {
    const auto path = Resources::Locate("", "ProjectSettings", ".json");
    if (!path) {
        Log::Error("{} is missing from the asset folder {}; only the built-in tags and layers exist", kFile,
                   Resources::Root().string());
        Tags::Reset();
        LayerMask::Reset();
        return false;
    }
    const auto text = ReadTextFile(*path);
    // An unreadable file and bad JSON both end as an empty optional. ApplyProjectSettings is then
    // not reached, so the reset has to be done here.
    const auto json = text ? ParseJson(*text, kFile) : std::nullopt;
    if (!json) {
        Tags::Reset();
        LayerMask::Reset();
        return false;
    }
    ApplyProjectSettings(*json, kFile);
    return true;
}

}  // namespace engine
