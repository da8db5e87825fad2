/*
 * Turns member pointers and setters into type-erased closures and appends them to a TypeInfo's
 * field and method tables. A closure receives the instance as void*, which Cast turns back into T
 * before the member is read into or the setter or method is called. Field types marked by
 * IsReadAhead also get a second closure, which parses the JSON once and returns a store that can
 * be applied to many instances. The adding calls return the builder, so registrations can be
 * chained.
 */
#pragma once
// TypeBuilder: fills a TypeInfo's tables from member pointers, so a type lists its asset fields
// and callable methods in one place.

#include "platform/object/Component.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/TypeInfo.h"

#include <optional>
#include <type_traits>

namespace engine {

class TypeRegistry;

namespace detail {
// The value `read` would store into a fresh field; none when the JSON is faulty.
// NOTE: every read-ahead type's reader overwrites the whole value, so a fresh one is alike.
template <class V>
std::optional<V> ReadAhead(const Json& v) {
    // Errors are counted in a context of their own, so the check below sees only those of this
    // value.
    FieldContext scratch("read ahead");
    V value{};
    if (!FieldTraits<V>::Read(v, scratch, value).empty() || scratch.errorCount() > 0) return std::nullopt;
    return value;
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A component's void* was made from a Component*, so it must go back through exactly that type
    // before the downcast. Where Component is not the first base of T, a direct cast would give a
    // wrong address.
    static T* Cast(void* instance) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(instance));
        } else {
            return static_cast<T*>(instance);
        }
    }

    template <class M, class C>
    TypeBuilder& Field(std::string_view name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        // A pointer to a member of the base C converts implicitly to one of T, so inherited
        // members can be listed under the derived type.
        M T::*m = member;
        FieldInfo field{std::string(name), FieldTraits<M>::Name(),
                        [m](void* instance, const Json& v, FieldContext& ctx) {
                            return FieldTraits<M>::Read(v, ctx, Cast(instance)->*m);
                        },
                        {}};
        // Generic, so that types never read ahead need no copy assignment.
        SetReadAhead<M>(field, [m](T& t, const auto& value) { t.*m = value; });
        info_.fields_.push_back(std::move(field));
        return *this;
    }

    // A field set through code, for values that need more than a plain store.
    template <class V, class Setter>
    TypeBuilder& Property(std::string_view name, Setter setter) {
        FieldInfo field{std::string(name), FieldTraits<V>::Name(),
                        [setter](void* instance, const Json& v, FieldContext& ctx) {
                            // Reads into a temporary, so that the setter sees only a value whose
                            // read returned no error; otherwise the instance is left alone.
                            V value{};
                            std::string error = FieldTraits<V>::Read(v, ctx, value);
                            if (error.empty()) setter(*Cast(instance), value);
                            return error;
                        },
                        {}};
        SetReadAhead<V>(field, setter);
        info_.fields_.push_back(std::move(field));
        return *this;
    }

    template <class C>
    TypeBuilder& Method(std::string_view name, void (C::*fn)()) {
        void (T::*f)() = fn;
        return AddMethod(name, MethodInfo::Arg::None, [f](T& t, const EventArg&) { (t.*f)(); });
    }
    template <class C>
    TypeBuilder& Method(std::string_view name, void (C::*fn)(int)) {
        void (T::*f)(int) = fn;
        // An argument of another type, or none, becomes 0 and is not converted: a float 2.5 calls
        // an int method with 0, not 2.
        return AddMethod(name, MethodInfo::Arg::Int, [f](T& t, const EventArg& a) {
            (t.*f)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
        });
    }
    template <class C>
    TypeBuilder& Method(std::string_view name, void (C::*fn)(float)) {
        void (T::*f)(float) = fn;
        return AddMethod(name, MethodInfo::Arg::Float, [f](T& t, const EventArg& a) {
            (t.*f)(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.0f);
        });
    }
    template <class C>
    TypeBuilder& Method(std::string_view name, void (C::*fn)(bool)) {
        void (T::*f)(bool) = fn;
        // Only a held true gives true; an int 1 counts as false.
        return AddMethod(name, MethodInfo::Arg::Bool, [f](T& t, const EventArg& a) {
            (t.*f)(std::holds_alternative<bool>(a) && std::get<bool>(a));
        });
    }
    template <class C>
    TypeBuilder& Method(std::string_view name, void (C::*fn)(const std::string&)) {
        void (T::*f)(const std::string&) = fn;
        return AddMethod(name, MethodInfo::Arg::String, [f](T& t, const EventArg& a) {
            // A const lvalue like the held string, so the conditional below binds the method's
            // reference without copying either one.
            static const std::string empty;
            (t.*f)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : empty);
        });
    }
    template <class C>
    TypeBuilder& Method(std::string_view name, void (C::*fn)(GameObject*)) {
        void (T::*f)(GameObject*) = fn;
        return AddMethod(name, MethodInfo::Arg::Object, [f](T& t, const EventArg& a) {
            GameObject* go = nullptr;
            // A reference whose target is not a GameObject fails the dynamic_cast, and the method
            // then gets null, as it does without an argument.
            if (std::holds_alternative<Ref<Object>>(a)) go = dynamic_cast<GameObject*>(std::get<Ref<Object>>(a).Get());
            (t.*f)(go);
        });
    }

private:
    // For the types worth reading once: the value read ahead, stored into each instance by `put`.
    template <class V, class Put>
    static void SetReadAhead(FieldInfo& field, Put put) {
        if constexpr (detail::IsReadAhead<V>::value) {
            field.readAhead = [put](const Json& v) -> FieldStore {
                std::optional<V> value = detail::ReadAhead<V>(v);
                if (!value) return {};
                // The closure keeps its own parsed value, so it does not need the JSON after this
                // point.
                return [put, stored = std::move(*value)](void* instance) { put(*Cast(instance), stored); };
            };
        }
    }

    template <class Fn>
    TypeBuilder& AddMethod(std::string_view name, MethodInfo::Arg arg, Fn fn) {
        info_.methods_.push_back(MethodInfo{std::string(name), arg, [fn](void* instance, const EventArg& a) {
                                                fn(*Cast(instance), a);
                                            }});
        return *this;
    }

    // Held by reference, so the TypeInfo must outlive the builder.
    TypeInfo& info_;
};

}  // namespace engine
