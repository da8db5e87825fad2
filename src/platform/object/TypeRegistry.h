#pragma once
// TypeRegistry: every reflected type by name and by C++ type; creates components by name and
// reads an asset's JSON object into an instance's fields.

#include "platform/object/TypeBuilder.h"
#include "platform/object/TypeInfo.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registering a type again replaces its tables (registration functions may run twice).
    // `Base` names an already registered base whose fields and methods are inherited.
    template <class T>
    TypeBuilder<T> Register(std::string_view name) {
        TypeInfo& info = Emplace(name, typeid(T));
        if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                      !std::is_abstract_v<T>) {
            info.createComponent_ = [] { return std::unique_ptr<Component>(ComponentType::Make<T>()); };
        }
        return TypeBuilder<T>(info);
    }
    template <class T>
    TypeBuilder<T> Register() {
        return Register<T>(T::StaticTypeName());
    }
    template <class T, class Base>
    TypeBuilder<T> RegisterDerived() {
        TypeBuilder<T> b = Register<T>();
        SetBase(typeid(T), typeid(Base));
        return b;
    }
    template <class T, class Base>
    TypeBuilder<T> RegisterDerived(std::string_view name) {
        TypeBuilder<T> b = Register<T>(name);
        SetBase(typeid(T), typeid(Base));
        return b;
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    const TypeInfo* FindFor(const Component& component) const { return Find(typeid(component)); }
    std::vector<std::string> ComponentNames() const;

    // Sets every field named in `object` (keys in `skip` excepted); unknown fields and wrong
    // types are reported through `ctx` and leave the field as it was. Returns the error count.
    static int ReadFields(const TypeInfo& type, void* instance, const Json& object, FieldContext& ctx,
                          std::string_view where, std::initializer_list<std::string_view> skip = {});
    static int ReadFields(Component& component, const Json& object, FieldContext& ctx, std::string_view where,
                          std::initializer_list<std::string_view> skip = {});

    // Changes whenever a type's tables change, so that what was worked out from them is redone.
    std::uint64_t generation() const { return generation_; }

private:
    TypeInfo& Emplace(std::string_view name, std::type_index type);
    void SetBase(std::type_index type, std::type_index base);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
