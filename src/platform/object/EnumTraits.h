#pragma once
// EnumTraits: the names an enumeration is written with in assets.

#include <array>
#include <string_view>
#include <utility>

namespace engine {

template <class E>
struct EnumTraits;  // specialise with LANES_ENUM_NAMES

// LANES_ENUM_NAMES(MyEnum, {"a", MyEnum::a}, {"b", MyEnum::b}) at namespace scope of engine users:
// declares the names; the first is also the fallback in messages.
#define LANES_ENUM_NAMES(Enum, ...)                                                   \
    template <>                                                                       \
    struct engine::EnumTraits<Enum> {                                                 \
        static constexpr std::pair<std::string_view, Enum> entries[] = {__VA_ARGS__}; \
        static constexpr std::string_view typeName = #Enum;                           \
    }

template <class E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [name, v] : EnumTraits<E>::entries) {
        if (v == value) return name;
    }
    return "?";
}

template <class E>
constexpr bool EnumFromName(std::string_view name, E& out) {
    for (const auto& [n, v] : EnumTraits<E>::entries) {
        if (n == name) {
            out = v;
            return true;
        }
    }
    return false;
}

}  // namespace engine
