#pragma once
// KVOModel: an observable model; observers registered under a key hear every write of the
// property of that name, and bound labels read properties by name.

#include "framework/KVOValue.h"
#include "framework/KeyValueChange.h"
#include "framework/KeyValueObservingOptions.h"
#include "platform/object/Component.h"

#include <string_view>

namespace Vellicor {

class KVOModel : public engine::Component {
    LANES_COMPONENT(KVOModel)
public:
    // Appends `observer` to the list of `key`; with Initial it is called at once with the
    // current value as old and new value.
    virtual void AddObserver(std::string_view key, const KeyValueChange& observer,
                             KeyValueObservingOptions options) = 0;
    // Removes every registration of `observer` (compared by owner and method) under every key.
    virtual void RemoveObserver(const KeyValueChange& observer) = 0;
    // The current value of the property `name`; empty when there is no such property.
    virtual KVOValue GetValue(std::string_view name) const = 0;
    // Writes the property `name` through its normal write path, so it notifies.
    virtual void SetValue(std::string_view name, const KVOValue& value) = 0;

protected:
    KVOModel() = default;
};

}  // namespace Vellicor
