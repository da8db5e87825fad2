#pragma once
// KeyValueObservingOptions: bit flags given when an observer registers with a model.

#include <cstdint>

namespace Vellicor {

enum class KeyValueObservingOptions : uint32_t {
    None = 0,
    // Call the observer once at registration, with the current value as old and new value.
    Initial = 1,
};

constexpr KeyValueObservingOptions operator|(KeyValueObservingOptions a, KeyValueObservingOptions b) {
    return static_cast<KeyValueObservingOptions>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

constexpr bool HasOption(KeyValueObservingOptions options, KeyValueObservingOptions flag) {
    return (static_cast<uint32_t>(options) & static_cast<uint32_t>(flag)) != 0;
}

}  // namespace Vellicor
