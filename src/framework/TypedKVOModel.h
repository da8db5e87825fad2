#pragma once
// TypedKVOModel: the observable model a state owner derives from, parameterised by itself; the
// owner lists its properties once in `static void DefineProperties(PropertyTable<Owner>&)`:
//
//   class PlayerManager : public Vellicor::TypedKVOModel<PlayerManager> {
//   public:
//       static void DefineProperties(Vellicor::PropertyTable<PlayerManager>& table) {
//           table.Add("Coin", &PlayerManager::Coin, &PlayerManager::SetCoin);
//       }
//       void SetCoin(int32_t value) { SetObserved("Coin", _coin, value); }
//   };

#include "framework/KVOModel.h"
#include "framework/PropertyTable.h"
#include "framework/detail/ObserverTable.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <string_view>

namespace Vellicor {

template <class T>
class TypedKVOModel : public KVOModel {
public:
    void AddObserver(std::string_view key, const KeyValueChange& observer,
                     KeyValueObservingOptions options) override {
        _observers.Add(key, observer);
        if (HasOption(options, KeyValueObservingOptions::Initial)) {
            const KVOValue current = GetValue(key);
            observer(key, &gameObject(), current, current);
        }
    }

    void RemoveObserver(const KeyValueChange& observer) override { _observers.Remove(observer); }

    KVOValue GetValue(std::string_view name) const override {
        const auto* property = Properties().Find(name);
        if (!property) {
            engine::Log::Warning("{} on '{}' has no observable property '{}'; known: {}", TypeName(), this->name(),
                                 name, Properties().Names());
            return {};
        }
        return property->read(static_cast<const T&>(*this));
    }

    void SetValue(std::string_view name, const KVOValue& value) override {
        const auto* property = Properties().Find(name);
        if (!property || !property->write) {
            engine::Log::Warning("{} on '{}' has no writable property '{}'; known: {}", TypeName(), this->name(),
                                 name, Properties().Names());
            return;
        }
        property->write(static_cast<T&>(*this), value);
    }

    // The table of T, built on first use from T::DefineProperties.
    static const PropertyTable<T>& Properties() {
        static const PropertyTable<T> table = [] {
            PropertyTable<T> t;
            T::DefineProperties(t);
            return t;
        }();
        return table;
    }

    // Observers of `key` still listening (tests, diagnostics).
    std::size_t ObserverCount(std::string_view key) const { return _observers.CountFor(key); }

protected:
    // The observer list of every property is made with the model (as its scene loads), not when a
    // screen that wakes in a run first observes it.
    TypedKVOModel() {
        for (const auto& property : Properties().properties()) _observers.Prepare(property.name, kObserversAhead);
    }

    // Called by the property writes after the new value is stored, also when it did not change.
    void NotifyObservers(std::string_view key, const KVOValue& oldValue, const KVOValue& newValue) {
        _observers.Notify(key, &gameObject(), oldValue, newValue);
    }
    void NotifyObservers(std::string_view key, int32_t oldValue, int32_t newValue) {
        NotifyObservers(key, KVOValue(oldValue), KVOValue(newValue));
    }
    // NOTE: keeps float writes from silently taking the integer overload.
    void NotifyObservers(std::string_view key, float oldValue, float newValue) {
        NotifyObservers(key, KVOValue(oldValue), KVOValue(newValue));
    }

    // The write of an observable property: store first, then notify with the old and new value.
    template <class V>
    void SetObserved(std::string_view key, V& field, V value) {
        const V old = field;
        field = value;
        NotifyObservers(key, old, value);
    }

private:
    static constexpr std::size_t kObserversAhead = 4;

    detail::ObserverTable _observers;
};

}  // namespace Vellicor
