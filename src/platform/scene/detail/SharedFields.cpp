/*
 * Interns field values: handles whose JSON dumps to the same text point to one reference-counted
 * Values object. Construction, assignment and erase all go through one table, which holds weak
 * references, so values die with their last handle. CompiledFor keeps its per-type results on the
 * shared object, so handles with equal values reuse them.
 */
#include "platform/scene/detail/SharedFields.h"

#include "platform/scene/detail/CompiledFields.h"

#include <algorithm>
#include <unordered_map>

namespace engine::detail {

namespace {

using Json = nlohmann::json;

// Keyed by the values as written: 1 and 1.0 read differently into an integer field, so they are
// not the same values even though they compare equal.
class Interned {
public:
    std::shared_ptr<const SharedFields::Values> Share(Json values) {
        // Dumped first, because `values` is moved from below.
        std::string key = values.dump();
        if (auto it = table_.find(key); it != table_.end()) {
            if (auto live = it->second.lock()) return live;
        }
        auto made = std::make_shared<const SharedFields::Values>(std::move(values));
        // Also replaces an expired entry left under the same key.
        table_[std::move(key)] = made;
        // The limit grows with the survivors, so sweeps stay rare: the first comes at 65 entries,
        // and if 40 survive it, the next at 145.
        if (table_.size() > 2 * keptAfterPrune_ + 64) Prune();
        return made;
    }

private:
    void Prune() {
        std::erase_if(table_, [](const auto& entry) { return entry.second.expired(); });
        keptAfterPrune_ = table_.size();
    }

    std::unordered_map<std::string, std::weak_ptr<const SharedFields::Values>> table_;
    size_t keptAfterPrune_ = 0;
};

Interned& Table() {
    static Interned table;
    return table;
}

}  // namespace

SharedFields::SharedFields() : values_(Table().Share(Json::object())) {}

SharedFields::SharedFields(Json values) : values_(Table().Share(std::move(values))) {}

SharedFields& SharedFields::operator=(Json values) {
    values_ = Table().Share(std::move(values));
    return *this;
}

SharedFields::Values::Values(Json j) : json(std::move(j)) {}

// Defined here, where CompiledFields is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
SharedFields::Values::~Values() = default;

const CompiledFields& SharedFields::CompiledFor(const TypeInfo& type) const {
    auto& compiled = values_->compiled;
    const auto current = std::find_if(compiled.begin(), compiled.end(), [&](const auto& c) { return c->IsCurrent(type); });
    if (current != compiled.end()) return **current;
    // Tables registered again leave the old forms unusable: they point into the old tables.
    std::erase_if(compiled, [](const auto& c) { return !c->IsCurrent(); });
    return *compiled.emplace_back(std::make_unique<const CompiledFields>(type, values_->json));
}

// An absent key returns before anything is copied or dumped.
void SharedFields::erase(const std::string& key) {
    if (!values_->json.contains(key)) return;
    Json copy = values_->json;
    copy.erase(key);
    values_ = Table().Share(std::move(copy));
}

}  // namespace engine::detail
