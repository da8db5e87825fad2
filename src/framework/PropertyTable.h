/*
 * Turns getters and setters of differing types into uniform functions that trade in KVOValue. Add
 * appends a row, Find scans the rows by name, and the caller passes the model to the row's read or
 * write. The member-function rows keep no model, so one table can serve many instances of T.
 */
#pragma once
// PropertyTable: the observable properties of one model class by name, each with a reader and
// (optionally) a writer, so a model can be read and written by key.

#include "framework/KVOValue.h"

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vellicor {

template <class T>
class PropertyTable {
public:
    using Reader = std::function<KVOValue(const T&)>;
    using Writer = std::function<void(T&, const KVOValue&)>;

    struct Property {
        std::string name;
        Reader read;
        Writer write;  // empty for read-only properties
    };

    // A property read (and written) through member functions: Add("Coin", &P::Coin, &P::SetCoin).
    template <class G, class C>
    PropertyTable& Add(std::string_view name, G (C::*getter)() const) {
        // C is deduced apart from T because a getter inherited from a base has the base's type; an
        // unrelated class fails here at compile time.
        static_assert(std::is_base_of_v<C, T>);
        return Add(name, Reader([getter](const T& model) { return ToValue((model.*getter)()); }));
    }
    template <class G, class C, class S, class D>
    PropertyTable& Add(std::string_view name, G (C::*getter)() const, void (D::*setter)(S)) {
        // The setter may come from another base than the getter. A const std::string& parameter is
        // reduced to std::string, so FromValue builds a value for the reference to bind to.
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<D, T>);
        return Add(name, Reader([getter](const T& model) { return ToValue((model.*getter)()); }),
                   Writer([setter](T& model, const KVOValue& value) {
                       (model.*setter)(FromValue<std::remove_cvref_t<S>>(value));
                   }));
    }
    // A property computed by functions.
    PropertyTable& Add(std::string_view name, Reader read, Writer write = {}) {
        // Names are not compared with earlier rows; of two equal names, Find returns the one added
        // first.
        properties_.push_back(Property{std::string(name), std::move(read), std::move(write)});
        return *this;
    }

    const Property* Find(std::string_view name) const {
        for (const Property& p : properties_) {
            // Points into the vector, so a later Add may invalidate it; finish adding before
            // keeping the result.
            if (p.name == name) return &p;
        }
        return nullptr;
    }

    // "Score, Distance, ..." for messages.
    const std::vector<Property>& properties() const { return properties_; }
    std::string Names() const {
        std::string names;
        for (const Property& p : properties_) names += (names.empty() ? "" : ", ") + p.name;
        return names.empty() ? "(none)" : names;
    }

private:
    template <class V>
    static KVOValue ToValue(const V& v) {
        if constexpr (std::is_same_v<V, bool> || std::is_integral_v<V> || std::is_enum_v<V>) {
            // Whole numbers and enums travel as int32_t, so a property's values must fit that
            // range; a bool becomes 0 or 1.
            return KVOValue(static_cast<int32_t>(v));
        } else if constexpr (std::is_floating_point_v<V>) {
            return KVOValue(static_cast<float>(v));
        } else {
            static_assert(std::is_convertible_v<const V&, std::string_view>,
                          "observable properties are integers, floats or text");
            // Copies the text, so the value does not depend on the model's own string staying
            // alive.
            return KVOValue(std::string(std::string_view(v)));
        }
    }

    template <class V>
    static V FromValue(const KVOValue& value) {
        if constexpr (std::is_same_v<V, bool>) {
            // Any non-zero number reads as true, so 2 does too.
            return KVOValueToInt(value) != 0;
        } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
            return static_cast<V>(KVOValueToInt(value));
        } else if constexpr (std::is_floating_point_v<V>) {
            return static_cast<V>(KVOValueToFloat(value));
        } else {
            return V(KVOValueToString(value));
        }
    }

    std::vector<Property> properties_;
};

}  // namespace Vellicor
