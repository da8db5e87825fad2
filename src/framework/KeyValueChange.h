#pragma once
// KeyValueChange: an observer of a model's key, called with the key, the model's object, the old
// and the new value. Bind it from its owner and method so that binding again removes it:
//   model.AddObserver("Coin", KeyValueChange::Bind(this, &CoinLabel::ValueChanged), ...);
//   model.RemoveObserver(KeyValueChange::Bind(this, &CoinLabel::ValueChanged));

#include "framework/BoundCallback.h"
#include "framework/KVOValue.h"

#include <string_view>

namespace engine {
class GameObject;
}

namespace Vellicor {

using KeyValueChange =
    BoundCallback<std::string_view, engine::GameObject*, const KVOValue&, const KVOValue&>;

}  // namespace Vellicor
