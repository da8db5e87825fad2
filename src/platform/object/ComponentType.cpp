/*
 * Numbers classes in the order they are first asked about, from 1 up so that 0 can mean unknown; a
 * map remembers the answers.
 */
#include "platform/object/ComponentType.h"

#include "platform/core/Log.h"

#include <typeindex>
#include <unordered_map>

namespace engine {

std::uint16_t ComponentType::IdOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::uint16_t> ids;
    static int next = 1;
    if (auto it = ids.find(type); it != ids.end()) return it->second;
    if (next >= kMaxTypes) {
        Log::Warning("more than {} component classes; '{}' is looked up by dynamic_cast (raise "
                     "ComponentType::kMaxTypes)",
                     kMaxTypes - 1, type.name());
        // Remembering the refusal limits the warning to one per class.
        ids.emplace(type, kUnknown);
        return kUnknown;
    }
    const auto id = static_cast<std::uint16_t>(next++);
    ids.emplace(type, id);
    return id;
}

}  // namespace engine
