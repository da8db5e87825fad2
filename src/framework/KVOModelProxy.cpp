/*
 * Forwards every model call to a real model found through a tag. The search runs once, in Awake,
 * and its result is kept as a reference that each call checks before forwarding. Observers
 * therefore register with the real model itself, and the proxy keeps no list of its own. Calls
 * made before Awake, or after a failed search, do nothing or read an empty value.
 */
#include "framework/KVOModelProxy.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

#include <vector>

namespace Vellicor {

void KVOModelProxy::Awake() {
    if (_modelTag.empty()) {
        engine::Log::Warning("KVOModelProxy on '{}' has no modelTag; set it to the tag of the object with the model",
                             name());
        return;
    }
    // The first tagged object that carries a real model.
    std::vector<engine::GameObject*> tagged;
    // The order of this list decides which model wins when several objects share the tag.
    engine::GameObject::FindGameObjectsWithTag(_modelTag, tagged);
    for (engine::GameObject* go : tagged) {
        std::vector<KVOModel*> models;
        // All models on the object are examined, because a proxy may sit beside the real one and a
        // single lookup could return the proxy.
        go->GetComponents(models);
        for (KVOModel* model : models) {
            // NOTE: proxies are passed over, so two proxies can never forward to each other.
            if (dynamic_cast<KVOModelProxy*>(model) == nullptr) {
                _source = model;
                return;
            }
        }
    }
    engine::Log::Warning("KVOModelProxy on '{}': no active object tagged '{}' carries a model; labels bound "
                         "through it keep their authored text",
                         name(), _modelTag);
}

void KVOModelProxy::AddObserver(std::string_view key, const KeyValueChange& observer,
                                KeyValueObservingOptions options) {
    if (KVOModel* model = _source.Get()) model->AddObserver(key, observer, options);
}

void KVOModelProxy::RemoveObserver(const KeyValueChange& observer) {
    if (KVOModel* model = _source.Get()) model->RemoveObserver(observer);
}

KVOValue KVOModelProxy::GetValue(std::string_view name) const {
    if (const KVOModel* model = _source.Get()) return model->GetValue(name);
    // An empty value formats as "", so a reader needs no special case for a missing source.
    return {};
}

void KVOModelProxy::SetValue(std::string_view name, const KVOValue& value) {
    if (KVOModel* model = _source.Get()) model->SetValue(name, value);
}

void KVOModelProxy::RegisterType() {
    // Names KVOModel as the base, which RegisterFrameworkTypes registers just before this type.
    engine::TypeRegistry::Instance().RegisterDerived<KVOModelProxy, KVOModel>().Field("modelTag",
                                                                                      &KVOModelProxy::_modelTag);
}

}  // namespace Vellicor
