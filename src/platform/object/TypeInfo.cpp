/*
 * Looks up fields and methods by name along the chain of bases, nearest type first, so a derived
 * entry hides a base entry of the same name; a miss gives null.
 */
#include "platform/object/TypeInfo.h"

namespace engine {

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
    return createComponent_ ? createComponent_() : nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const auto& f : t->fields_) {
            if (f.name == name) return &f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const auto& m : t->methods_) {
            if (m.name == name) return &m;
        }
    }
    return nullptr;
}

}  // namespace engine
