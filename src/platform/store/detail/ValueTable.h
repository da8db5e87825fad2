#pragma once
// ValueTable: the typed key/value map every store keeps in memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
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

    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);
    // True when the key was present.
    bool Erase(std::string_view key);
    void Clear() { entries_.clear(); }

    std::size_t Size() const { return entries_.size(); }
    const Map& Entries() const { return entries_; }

private:
    Map entries_;
};

}  // namespace engine::detail
