/*
 * Owns the TypeInfo of each registered C++ type and finds it by name or by type_index.
 * Registration goes through Emplace, which clears or creates the tables the builder then fills,
 * and through SetBase, which needs the base to be registered first. ReadFields walks the keys of a
 * JSON object, finds each field in the type or its bases and lets the field's own reader store the
 * value; errors are gathered in the context and do not stop the walk.
 */
#include "platform/object/TypeRegistry.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Emplace(std::string_view name, std::type_index type) {
    ++generation_;
    // A repeated type keeps its TypeInfo object, so base_ pointers to it stay valid, while
    // pointers to its old FieldInfo and MethodInfo entries do not. It also keeps its first name.
    if (auto it = byType_.find(type); it != byType_.end()) {
        TypeInfo& info = *it->second;
        info.fields_.clear();
        info.methods_.clear();
        info.base_ = nullptr;
        return info;
    }
    if (auto it = byName_.find(std::string(name)); it != byName_.end()) {
        Log::Error("two types are registered as '{}'; give one of them another name", name);
    }
    // Held by pointer, so that growth of types_ does not move a TypeInfo the maps and other types
    // point to.
    types_.push_back(std::make_unique<TypeInfo>(name, type));
    TypeInfo* info = types_.back().get();
    // On a name clash the later type takes the name; the earlier one is still found by its C++
    // type.
    byName_[std::string(name)] = info;
    byType_.emplace(type, info);
    return *info;
}

void TypeRegistry::SetBase(std::type_index type, std::type_index base) {
    TypeInfo* t = byType_.count(type) ? byType_.at(type) : nullptr;
    const TypeInfo* b = Find(base);
    if (!t) return;
    ++generation_;
    if (!b) {
        Log::Error("type '{}' names a base that is not registered yet; register the base first", t->name());
        return;
    }
    t->base_ = b;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::ComponentNames() const {
    std::vector<std::string> names;
    for (auto& t : types_) {
        if (t->isComponent()) names.push_back(t->name());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int TypeRegistry::ReadFields(const TypeInfo& type, void* instance, const Json& object, FieldContext& ctx,
                             std::string_view where, std::initializer_list<std::string_view> skip) {
    // The context may already hold errors, so only the difference is returned: 2 before and 5
    // after gives 3.
    const int before = ctx.errorCount();
    if (!object.is_object()) {
        ctx.ReportError(where, fmt::format("expected an object of {} fields, got {}", type.name(),
                                           detail::Describe(object)));
        return ctx.errorCount() - before;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            const std::string location = fmt::format("{}.{}", where, key);
            std::string known;
            for (const TypeInfo* t = &type; t; t = t->base()) {
                for (auto& f : t->fields()) known += (known.empty() ? "" : ", ") + f.name;
            }
            ctx.ReportError(location, fmt::format("{} has no field '{}'; known fields: {}", type.name(), key,
                                                  known.empty() ? "(none)" : known));
            continue;
        }
        ctx.SetLocation(where, key);
        const std::string error = field->read(instance, it.value(), ctx);
        if (!error.empty()) {
            ctx.ReportError(fmt::format("{}.{}", where, key), fmt::format("{} (field type {})", error, field->typeName));
        }
    }
    return ctx.errorCount() - before;
}

int TypeRegistry::ReadFields(Component& component, const Json& object, FieldContext& ctx, std::string_view where,
                             std::initializer_list<std::string_view> skip) {
    const TypeInfo* type = Instance().FindFor(component);
    if (!type) {
        ctx.ReportError(where, fmt::format("component type {} has no field table; register it", component.TypeName()));
        return 1;
    }
    // The void* is made from a Component*, as TypeBuilder's Cast expects for components.
    return ReadFields(*type, static_cast<void*>(&component), object, ctx, where, skip);
}

}  // namespace engine
