#pragma once
// BuildManifest: the version text made from the manifest the build writes (branch, commit and
// build number on three lines).

#include <optional>
#include <string>
#include <string_view>

class BuildManifest final {
public:
    // The text resource the app fills from the manifest file at start-up.
    static constexpr std::string_view kResourceName = "BuildManifest";

    // "{branch}\n{commit}\n{build number}" from the resource; "" when there is none.
    static std::string VersionText();
    // The same from the manifest's text: nullopt or unreadable JSON gives "", a missing key an empty line.
    static std::string VersionText(const std::optional<std::string>& manifest);
};
