#pragma once
// FieldTraits: how a value of each field type is read from an asset's JSON. Add a specialisation
// to teach the asset readers a new field type.

#include "platform/core/Math.h"
#include "platform/object/EnumTraits.h"
#include "platform/object/FieldContext.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/resources/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

using Json = nlohmann::json;

namespace detail {
std::string Describe(const Json& value);  // short text of a JSON value for messages
std::string ReadRegisteredStruct(std::type_index type, void* out, const Json& value, FieldContext& ctx);
template <class T, class = void>
struct HasStaticTypeName : std::false_type {};
template <class T>
struct HasStaticTypeName<T, std::void_t<decltype(T::StaticTypeName())>> : std::true_type {};
template <class T>
std::string TypeLabel() {
    if constexpr (HasStaticTypeName<T>::value) {
        return std::string(T::StaticTypeName());
    } else {
        return "value";
    }
}
template <class T, class = void>
struct IsEnumWithNames : std::false_type {};
template <class T>
struct IsEnumWithNames<T, std::void_t<decltype(EnumTraits<T>::entries)>> : std::true_type {};

// Field types worth reading once per prefab and storing into every instance: their value is the
// same for every instance (no reference to resolve), and reading it costs more than storing it
// (an asset looked up by name, a colour parsed from text). Plain numbers read as fast as stored.
template <class T>
struct IsReadAhead : std::bool_constant<std::is_same_v<T, Color>> {};
template <class T>
struct IsReadAhead<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsReadAhead<std::vector<T>> : IsReadAhead<T> {};
}  // namespace detail

// Registered structs (definition assets and their parts) read field by field.
template <class T, class = void>
struct FieldTraits {
    static std::string Name() { return detail::TypeLabel<T>(); }
    static std::string Read(const Json& v, FieldContext& ctx, T& out) {
        return detail::ReadRegisteredStruct(typeid(T), &out, v, ctx);
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Name() { return "integer"; }
    static std::string Read(const Json& v, FieldContext&, T& out) {
        if (v.is_number_integer()) {
            out = v.get<T>();
            return {};
        }
        if (v.is_number_float() && v.get<double>() == static_cast<double>(static_cast<long long>(v.get<double>()))) {
            out = static_cast<T>(v.get<double>());
            return {};
        }
        return "expected an integer, got " + detail::Describe(v);
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Name() { return "number"; }
    static std::string Read(const Json& v, FieldContext&, T& out) {
        if (!v.is_number()) return "expected a number, got " + detail::Describe(v);
        out = v.get<T>();
        return {};
    }
};

template <>
struct FieldTraits<bool> {
    static std::string Name() { return "boolean"; }
    static std::string Read(const Json& v, FieldContext&, bool& out) {
        if (v.is_boolean()) {
            out = v.get<bool>();
            return {};
        }
        if (v.is_number_integer() && (v.get<int>() == 0 || v.get<int>() == 1)) {
            out = v.get<int>() == 1;
            return {};
        }
        return "expected true or false, got " + detail::Describe(v);
    }
};

template <>
struct FieldTraits<std::string> {
    static std::string Name() { return "string"; }
    static std::string Read(const Json& v, FieldContext&, std::string& out) {
        if (!v.is_string()) return "expected a string, got " + detail::Describe(v);
        out = v.get<std::string>();
        return {};
    }
};

namespace detail {
std::string ReadFloats(const Json& v, float* out, int minCount, int maxCount, const char* const* keys);
}

template <>
struct FieldTraits<Vector2> {
    static std::string Name() { return "vector2"; }
    static std::string Read(const Json& v, FieldContext&, Vector2& out) {
        static const char* const keys[] = {"x", "y"};
        return detail::ReadFloats(v, &out.x, 2, 2, keys);
    }
};

template <>
struct FieldTraits<Vector3> {
    static std::string Name() { return "vector3"; }
    static std::string Read(const Json& v, FieldContext&, Vector3& out) {
        static const char* const keys[] = {"x", "y", "z"};
        return detail::ReadFloats(v, &out.x, 3, 3, keys);
    }
};

template <>
struct FieldTraits<Vector4> {
    static std::string Name() { return "vector4"; }
    static std::string Read(const Json& v, FieldContext&, Vector4& out) {
        static const char* const keys[] = {"x", "y", "z", "w"};
        return detail::ReadFloats(v, &out.x, 4, 4, keys);
    }
};

// Three numbers are Euler angles in degrees; four are x, y, z, w.
template <>
struct FieldTraits<Quaternion> {
    static std::string Name() { return "rotation"; }
    static std::string Read(const Json& v, FieldContext& ctx, Quaternion& out);
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
    static std::string Name() { return "colour"; }
    static std::string Read(const Json& v, FieldContext& ctx, Color& out);
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E> && detail::IsEnumWithNames<E>::value>> {
    static std::string Name() { return "enum " + std::string(EnumTraits<E>::typeName); }
    static std::string Read(const Json& v, FieldContext&, E& out) {
        if (v.is_string() && EnumFromName(v.get<std::string>(), out)) return {};
        if (v.is_number_integer()) {
            const auto raw = v.get<long long>();
            for (const auto& [n, e] : EnumTraits<E>::entries) {
                if (static_cast<long long>(e) == raw) {
                    out = e;
                    return {};
                }
            }
        }
        std::string names;
        for (const auto& [n, e] : EnumTraits<E>::entries) names += (names.empty() ? "" : ", ") + std::string(n);
        return fmt::format("{} is not a {}; use one of: {}", detail::Describe(v), EnumTraits<E>::typeName, names);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string Name() { return "list of " + FieldTraits<T>::Name(); }
    static std::string Read(const Json& v, FieldContext& ctx, std::vector<T>& out) {
        if (!v.is_array()) return "expected a list, got " + detail::Describe(v);
        out.clear();
        // NOTE: sized once and read in place: deferred references keep pointers into the list.
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            std::string error = FieldTraits<T>::Read(v[i], ctx, out[i]);
            if (!error.empty()) return fmt::format("item {}: {}", i, error);
        }
        return {};
    }
};

// A reference to an object of the same asset by path ("" for the root, "Body/Spine01").
template <>
struct FieldTraits<Ref<GameObject>> {
    static std::string Name() { return "object reference"; }
    static std::string Read(const Json& v, FieldContext& ctx, Ref<GameObject>& out);
};

// A reference to a component of an object of the same asset: "path" or {"path": "..."}.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string Name() { return detail::TypeLabel<T>() + " reference"; }
    static std::string Read(const Json& v, FieldContext& ctx, Ref<T>& out) {
        if (v.is_null()) {
            out.Reset();
            return {};
        }
        std::string path;
        if (v.is_string()) {
            path = v.get<std::string>();
        } else if (v.is_object() && v.contains("path") && v["path"].is_string()) {
            path = v["path"].get<std::string>();
        } else {
            return "expected a path to an object, got " + detail::Describe(v);
        }
        Ref<T>* target = &out;
        ctx.Defer(ctx.location(), [target, path, &ctx]() -> std::string {
            GameObject* go = ctx.ResolvePath(path);
            if (!go) return fmt::format("no object at path '{}'; fix the path or add the object", path);
            T* c = go->GetComponent<T>();
            if (!c) return fmt::format("object '{}' has no {} component; add one or point elsewhere", path,
                                       detail::TypeLabel<T>());
            *target = Ref<T>(c);
            return {};
        });
        return {};
    }
};

// An asset by name, loaded through Resources; null leaves it empty.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static std::string Name() { return detail::TypeLabel<T>() + " asset"; }
    static std::string Read(const Json& v, FieldContext&, std::shared_ptr<T>& out) {
        if (v.is_null()) {
            out.reset();
            return {};
        }
        if (!v.is_string()) return "expected an asset name, got " + detail::Describe(v);
        const std::string name = v.get<std::string>();
        out = Resources::Load<T>(name);
        if (!out) {
            return fmt::format("no {} asset named '{}'; add it to the assets or fix the name", detail::TypeLabel<T>(),
                               name);
        }
        return {};
    }
};

}  // namespace engine
