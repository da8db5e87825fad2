#pragma once
// ValueTable: the typed key/value map every store keeps in memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine::detail {

class ValueTable {
public:
    using Value = std::variant<int32_t, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    // Null when the key is absent or holds the other type.
    const int32_t* FindInt(std::string_view key) const;
    const std::string* FindString(std::string_view key) const;
    const Value* Find(std::string_view key) const;

    // What the store's GetInt and GetString give. A key of the other type is logged once (key and
    // an excerpt of the value): a text holding a whole 32-bit number ("3") reads as that number;
    // any other text, and a number read as text, give `defaultValue`.
    int32_t ReadInt(std::string_view key, int32_t defaultValue) const;
    std::string ReadString(std::string_view key, std::string_view defaultValue) const;

    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);
    // True when the key was present.
    bool Erase(std::string_view key);
    void Clear() { entries_.clear(); }

    std::size_t Size() const { return entries_.size(); }
    const Map& Entries() const { return entries_; }

private:
    // Reports a key of the other type once per key and session.
    bool FirstReport(std::string_view key) const;

    Map entries_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine::detail
