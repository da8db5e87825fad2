#pragma once
// DefinitionAsset: reads a definition asset "data/<name>.json" into a registered type's fields.
// A field of the wrong type is logged with the file and the field and keeps its default.

#include "platform/object/TypeInfo.h"

#include <memory>
#include <string_view>
#include <typeinfo>

class DefinitionAsset final {
public:
    // A new T with the asset's values; nullptr when the file is absent or is not valid JSON.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        auto instance = std::make_shared<T>();
        if (!ReadInto(typeid(T), T::StaticTypeName(), instance.get(), name)) return nullptr;
        return instance;
    }

private:
    // NOTE: `instance` is the exact registered type behind the void pointer.
    static bool ReadInto(const std::type_info& type, std::string_view typeName, void* instance, std::string_view name);
};
