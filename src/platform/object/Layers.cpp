/*
 * Keeps two process-wide tables: 32 layer names addressed by index, and a growing list of tags
 * searched by name. Each is a function-local static filled with its defaults on first use, so
 * callers need no set-up step and do not depend on the order of static start-up.
 */
#include "platform/object/Layers.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace engine {

namespace {

std::array<std::string, LayerMask::kLayerCount>& LayerNames() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

std::vector<std::string>& TagList() {
    static std::vector<std::string> tags{"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player",
                                         "GameController"};
    return tags;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = LayerNames();
    for (int i = 0; i < kLayerCount; ++i) {
        // Slots without a name never match. If two layers share a name, the lowest index wins.
        if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    if (layer < 0 || layer >= kLayerCount) return empty;
    return LayerNames()[static_cast<size_t>(layer)];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("layer '{}' is not defined; add it to the project's layer list", n);
            continue;
        }
        // One bit per layer: "Default" and "Water" give 1 | 16 = 17. The 1 is unsigned so that
        // layer 31 can use the top bit.
        mask |= 1u << layer;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("layer index {} for '{}' is outside 0..31", layer, name);
        return;
    }
    LayerNames()[static_cast<size_t>(layer)] = name;
}

void LayerMask::Reset() {
    auto& n = LayerNames();
    for (auto& s : n) s.clear();
    // The same five names as in LayerNames(); change both lists together.
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

bool Tags::IsDefined(std::string_view tag) {
    const auto& t = TagList();
    return std::find(t.begin(), t.end(), tag) != t.end();
}

void Tags::Define(std::string_view tag) {
    if (!IsDefined(tag)) TagList().emplace_back(tag);
}

const std::vector<std::string>& Tags::All() { return TagList(); }

void Tags::Reset() {
    // Assigns into the same vector, so a reference obtained from All() stays valid and sees the
    // new contents.
    TagList() = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}

}  // namespace engine
