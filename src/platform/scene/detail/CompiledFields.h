#pragma once
// CompiledFields: the field values of a component entry worked out once for its type — each key
// matched to its field once, and the values that are alike in every instance read ahead — so that
// building an instance walks a list instead of parsing values and looking names up.

#include "platform/object/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class FieldContext;
}

namespace engine::detail {

class CompiledFields {
public:
    // Valid while the type tables and the asset cache stay as they are (see `IsCurrent`).
    CompiledFields(const TypeInfo& type, const nlohmann::json& values);

    // True when no type has been registered again and no asset name re-pointed since (for `type`:
    // and it was made for it).
    bool IsCurrent() const;
    bool IsCurrent(const TypeInfo& type) const { return type_ == &type && IsCurrent(); }

    // Sets the fields `values` (the JSON it was compiled from) names on `instance`, in the JSON's
    // order, as TypeRegistry::ReadFields does, with the same messages. Returns the faults.
    int Apply(void* instance, const nlohmann::json& values, FieldContext& ctx, std::string_view where) const;
    // Only the fields of the given kind: `plain(field)` decides which are restored.
    template <class Filter>
    void ApplyIf(void* instance, const nlohmann::json& values, FieldContext& ctx, Filter plain) const;

private:
    struct Step {
        const FieldInfo* field = nullptr;  // null: no field has that name (reported when applied)
        FieldStore store;                  // empty: read the JSON value for each instance
    };

    const TypeInfo* type_ = nullptr;
    std::uint64_t generation_ = 0;  // the type tables' and the asset cache's, when compiled
    std::uint64_t assets_ = 0;
    bool complete_ = true;    // every key names a field
    std::vector<Step> steps_;  // NOTE: one per member of the JSON object, in its order
};

template <class Filter>
void CompiledFields::ApplyIf(void* instance, const nlohmann::json& values, FieldContext& ctx, Filter plain) const {
    auto step = steps_.begin();
    for (auto it = values.begin(); it != values.end() && step != steps_.end(); ++it, ++step) {
        if (step->field == nullptr || !plain(*step->field)) continue;
        if (step->store) {
            step->store(instance);
        } else {
            step->field->read(instance, it.value(), ctx);
        }
    }
}

}  // namespace engine::detail
