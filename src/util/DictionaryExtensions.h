#pragma once
// DictionaryExtensions: lookups on maps (std::map, std::unordered_map) that never throw.

#include <utility>

class DictionaryExtensions final {
public:
    // The value under `key`, or the value type's empty value (0, nullptr, "") when it is absent.
    template <class Map, class Key>
    static typename Map::mapped_type GetOrDefault(const Map& map, const Key& key) {
        const auto it = map.find(key);
        return it == map.end() ? typename Map::mapped_type{} : it->second;
    }

    // The value under `key`; when absent, a new default-constructed value is stored and returned.
    template <class Map, class Key>
    static typename Map::mapped_type& GetOrInsertNew(Map& map, const Key& key) {
        if (auto it = map.find(key); it != map.end()) return it->second;
        return map.emplace(typename Map::key_type(key), typename Map::mapped_type{}).first->second;
    }
};
