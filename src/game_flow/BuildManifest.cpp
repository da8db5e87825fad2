/*
 * Turns the manifest's JSON text into three lines of version text. The VersionText without
 * arguments loads the resource and passes it to the other one, which parses it and asks ValueText
 * for each key. Text that is not a JSON object gives an empty string, while one unusable value
 * only empties its own line.
 */
#include "game_flow/BuildManifest.h"

#include "platform/core/Format.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace {

// A string as it stands; a number or a flag as its JSON text (a build number is often written bare).
std::string ValueText(const nlohmann::json& manifest, const char* key) {
    const auto it = manifest.find(key);
    if (it == manifest.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    // Null and strings have returned above, so this serves bare values such as 42 or true. Arrays
    // and objects go on to the warning.
    if (it->is_primitive()) return it->dump();
    engine::Log::Warning("{}: \"{}\" is {}, not a string; its line of the build version stays empty",
                         BuildManifest::kResourceName, key, it->type_name());
    return {};
}

}  // namespace

std::string BuildManifest::VersionText() { return VersionText(engine::Resources::LoadText(kResourceName)); }

std::string BuildManifest::VersionText(const std::optional<std::string>& manifest) {
    if (!manifest) return {};
    const auto json = engine::ParseJson(*manifest, kResourceName);  // logs where the text goes wrong
    if (!json) return {};
    if (!json->is_object()) {
        engine::Log::Error("{} holds {} instead of one JSON object with \"scmBranch\", \"scmCommitId\" and "
                           "\"buildNumber\"; the build version stays empty",
                           kResourceName, json->type_name());
        return {};
    }
    // Both line breaks stay even when values are missing: a manifest with only a buildNumber of 42
    // gives two empty lines, then 42.
    return engine::Format("{0}\n{1}\n{2}", ValueText(*json, "scmBranch"), ValueText(*json, "scmCommitId"),
                          ValueText(*json, "buildNumber"));
}
