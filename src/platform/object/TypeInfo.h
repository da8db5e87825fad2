#pragma once
// TypeInfo: the field and method tables of a reflected type (a component or a definition asset),
// through which assets set fields by name and event lists call methods by name.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class Component;
class FieldContext;

// The optional argument of a configured event binding.
using EventArg = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;

// Sets a value read ahead of time into the field of an instance.
using FieldStore = std::function<void(void* instance)>;

struct FieldInfo {
    std::string name;
    std::string typeName;  // for error messages: "float", "enum CharacterPosition", "Transform reference"
    // Reads the JSON value into the field of `instance`; returns an error text, empty on success.
    // NOTE: for components `instance` is always a Component*, for other types the exact type.
    std::function<std::string(void* instance, const nlohmann::json& value, FieldContext& ctx)> read;
    // Reads the JSON value once, for a field whose value is the same in every instance and dear to
    // read (assets, colours): what `read` would store, or empty when the value is faulty. Unset
    // for the other field types, which are read for each instance.
    std::function<FieldStore(const nlohmann::json& value)> readAhead;
};

struct MethodInfo {
    enum class Arg { None, Int, Float, Bool, String, Object };
    std::string name;
    Arg arg = Arg::None;
    std::function<void(void* instance, const EventArg& arg)> call;
};

class TypeInfo {
public:
    TypeInfo(std::string_view name, std::type_index type) : name_(name), type_(type) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    const TypeInfo* base() const { return base_; }
    bool isComponent() const { return static_cast<bool>(createComponent_); }

    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<MethodInfo>& methods() const { return methods_; }
    std::unique_ptr<Component> CreateComponent() const;


private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    std::string name_;
    std::type_index type_;
    const TypeInfo* base_ = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::function<std::unique_ptr<Component>()> createComponent_;
};

}  // namespace engine
