#pragma once
// LayerMask and Tags: the project's named layers (32) and tags, loaded from the project settings.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string_view name);
    // Back to the built-in layers only.
    static void Reset();
};

class Tags {
public:
    static bool IsDefined(std::string_view tag);
    static void Define(std::string_view tag);
    static const std::vector<std::string>& All();
    static void Reset();
};

}  // namespace engine
