#pragma once
// NameHash: the 32-bit FNV-1a hash that names states and parameters in code.

#include <cstdint>
#include <string_view>

namespace engine::detail {

constexpr std::uint32_t NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace engine::detail
