/*
 * Restores the configured state owners from the preferences store once, when the first instance
 * awakes, and writes them back whenever Save is called. Both directions walk the same list with
 * the same serializer.
 */
#include "profile/SaveManager.h"

#include "framework/PrefsSerializer.h"
#include "framework/Serializable.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/store/Prefs.h"

engine::Ref<SaveManager> SaveManager::instance;

SaveManager* SaveManager::Instance() { return instance.Get(); }

void SaveManager::Awake() {
    if (SaveManager* existing = instance.Get(); existing && existing != this) {
        engine::Log::Info("A SaveManager instance already exists in the scene; deleting the newest object '{}'",
                          name());
        // Returning before Load matters: a duplicate that loaded would replace the owners' unsaved
        // progress with older stored values.
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    Load();
}

void SaveManager::OnDestroy() {
    // A duplicate being destroyed fails this test, so the survivor stays registered.
    if (instance.Get() == this) instance.Reset();
}

// Awake loads the list once, so owners set afterwards are saved but not loaded.
void SaveManager::SetManagedComponents(std::vector<engine::Ref<engine::Component>> components) {
    _managedComponents = std::move(components);
}

Vellicor::Serializer& SaveManager::DefaultSerializer() {
    if (!_defaultSerializer) _defaultSerializer = std::make_unique<Vellicor::PrefsSerializer>();
    return *_defaultSerializer;
}

void SaveManager::Load() {
    Vellicor::Serializer& serializer = DefaultSerializer();
    for (const auto& entry : _managedComponents) {
        // An empty reference casts to null and is skipped too.
        if (auto* owner = dynamic_cast<Vellicor::Serializable*>(entry.Get())) owner->Deserialize(serializer);
    }
}

void SaveManager::Save() {
    Vellicor::Serializer& serializer = DefaultSerializer();
    for (const auto& entry : _managedComponents) {
        if (auto* owner = dynamic_cast<Vellicor::Serializable*>(entry.Get())) owner->Serialize(serializer);
    }
    // Flushing after the loop covers every owner's writes at once.
    engine::Prefs::Store().Flush();
}

void SaveManager::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<SaveManager>()
        .Field("managedComponents", &SaveManager::_managedComponents)
        .Method("Save", &SaveManager::Save);
}
