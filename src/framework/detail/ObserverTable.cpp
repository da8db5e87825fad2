/*
 * Keeps a list of observers per key and calls them when a value changes, even if those calls add
 * or remove observers. The count of running notifications decides how Remove works: outside a
 * notification the entry is erased, inside one it is blanked so that the indexes of the running
 * loops stay right. The outermost Notify then has Compact sweep the blanks away.
 */
#include "framework/detail/ObserverTable.h"

#include <algorithm>

namespace Vellicor::detail {

void ObserverTable::Add(std::string_view key, const KeyValueChange& observer) {
    if (!observer) return;
    auto it = lists_.find(key);
    if (it == lists_.end()) it = lists_.emplace(std::string(key), std::vector<KeyValueChange>{}).first;
    std::vector<KeyValueChange>& list = it->second;
    // Owners that went away without unregistering would otherwise pile up.
    if (notifying_ == 0) std::erase_if(list, [](const KeyValueChange& o) { return !o.IsAlive(); });
    // Equal observers are not merged: one added twice is called twice, and a single Remove drops
    // both entries.
    list.push_back(observer);
}

void ObserverTable::Prepare(std::string_view key, std::size_t room) {
    auto it = lists_.find(key);
    if (it == lists_.end()) it = lists_.emplace(std::string(key), std::vector<KeyValueChange>{}).first;
    it->second.reserve(room);
}

void ObserverTable::Remove(const KeyValueChange& observer) {
    for (auto& [key, list] : lists_) {
        if (notifying_ == 0) {
            std::erase(list, observer);
            continue;
        }
        for (KeyValueChange& o : list) {
            if (o == observer) {
                o = KeyValueChange{};
                holes_ = true;
            }
        }
    }
}

void ObserverTable::Notify(std::string_view key, engine::GameObject* source, const KVOValue& oldValue,
                           const KVOValue& newValue) {
    const auto it = lists_.find(key);
    if (it == lists_.end()) return;
    ++notifying_;
    // The map's own copy of the key. Entries are never erased from the map, so this view holds
    // whatever an observer does to the caller's string.
    const std::string_view storedKey = it->first;
    std::vector<KeyValueChange>& list = it->second;
    // Fixed before the first call: with 2 observers, a third one added by the first is not reached
    // in this loop.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy: an observer may add to this list and move its storage.
        const KeyValueChange observer = list[i];
        observer(storedKey, source, oldValue, newValue);
    }
    // When a nested notification ends, the count goes from 2 to 1 and the blanks stay, because the
    // outer loop still walks its list by index.
    if (--notifying_ == 0 && holes_) Compact();
}

std::size_t ObserverTable::CountFor(std::string_view key) const {
    const auto it = lists_.find(key);
    if (it == lists_.end()) return 0;
    return static_cast<std::size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const KeyValueChange& o) { return o && o.IsAlive(); }));
}

void ObserverTable::Compact() {
    for (auto& [key, list] : lists_) std::erase_if(list, [](const KeyValueChange& o) { return !o; });
    holes_ = false;
}

}  // namespace Vellicor::detail
