#pragma once
// Serializer: the key-value writer and reader the state owners save through (32-bit ints, strings).

#include <cstdint>
#include <string>
#include <string_view>

namespace Vellicor {

class Serializer {
public:
    virtual ~Serializer() = default;

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    // The stored integer, or `defaultValue` when the key is absent.
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // The stored string, or `defaultValue` when the key is absent.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;

    // Booleans are stored as 1 and 0; any non-zero value reads as true.
    void SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
    bool GetBool(std::string_view key, bool defaultValue) const { return GetInt(key, defaultValue ? 1 : 0) != 0; }

protected:
    Serializer() = default;
    Serializer(const Serializer&) = default;
    Serializer& operator=(const Serializer&) = default;
};

}  // namespace Vellicor
