/*
 * Matches the keys of one component entry to its type's fields once, then replays the result on
 * each instance. The constructor makes one step per JSON member; Apply walks those steps beside
 * the same JSON, or hands over to TypeRegistry::ReadFields when a key had no field. The two
 * generation numbers taken at construction tell IsCurrent when the steps are out of date.
 */
#include "platform/scene/detail/CompiledFields.h"

#include "platform/object/FieldContext.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"

#include <fmt/format.h>

namespace engine::detail {

CompiledFields::CompiledFields(const TypeInfo& type, const nlohmann::json& values)
    : type_(&type), generation_(TypeRegistry::Instance().generation()), assets_(Resources::generation()) {
    if (!values.is_object()) {
        complete_ = false;
        return;
    }
    steps_.reserve(values.size());
    for (auto it = values.begin(); it != values.end(); ++it) {
        // The step is added before the lookup, so an unknown key takes a place too and steps_
        // stays level with the JSON members.
        Step& step = steps_.emplace_back();
        step.field = type.FindField(it.key());
        if (step.field == nullptr) {
            complete_ = false;
            continue;
        }
        if (step.field->readAhead) step.store = step.field->readAhead(it.value());
    }
}

bool CompiledFields::IsCurrent() const {
    return generation_ == TypeRegistry::Instance().generation() && assets_ == Resources::generation();
}

int CompiledFields::Apply(void* instance, const nlohmann::json& values, FieldContext& ctx,
                          std::string_view where) const {
    // The faults are rare: the slow reader words them.
    if (!complete_) return TypeRegistry::ReadFields(*type_, instance, values, ctx, where);
    // The context may already hold faults of other entries, so the difference is returned: 3
    // before and 5 after gives 2.
    const int before = ctx.errorCount();
    auto step = steps_.begin();
    for (auto it = values.begin(); it != values.end() && step != steps_.end(); ++it, ++step) {
        if (step->store) {
            step->store(instance);
            continue;
        }
        ctx.SetLocation(where, it.key());
        const std::string error = step->field->read(instance, it.value(), ctx);
        if (!error.empty()) {
            ctx.ReportError(fmt::format("{}.{}", where, it.key()),
                            fmt::format("{} (field type {})", error, step->field->typeName));
        }
    }
    return ctx.errorCount() - before;
}

}  // namespace engine::detail
