#pragma once
// ObserverTable: the observers of one model by key, safe to change while it is notifying.

#include "framework/KVOValue.h"
#include "framework/KeyValueChange.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Vellicor::detail {

class ObserverTable {
public:
    void Add(std::string_view key, const KeyValueChange& observer);
    // Makes the list of `key` with room for `room` observers, so the first ones add without a heap
    // call.
    void Prepare(std::string_view key, std::size_t room);
    // Every registration equal to `observer`, under every key.
    void Remove(const KeyValueChange& observer);
    // Calls the observers of `key` in registration order.
    // NOTE: during a notification, removed observers are skipped at once and added ones wait for
    // the next notification; the lists are compacted when the outermost notification ends.
    void Notify(std::string_view key, engine::GameObject* source, const KVOValue& oldValue,
                const KVOValue& newValue);

    // Registrations of `key` that are still listening.
    std::size_t CountFor(std::string_view key) const;

private:
    void Compact();

    // NOTE: std::map keeps every list in place while new keys are added during a notification.
    std::map<std::string, std::vector<KeyValueChange>, std::less<>> lists_;
    int notifying_ = 0;
    bool holes_ = false;
};

}  // namespace Vellicor::detail
