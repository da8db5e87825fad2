#pragma once
// SaveManager: the one save store of the application; loads every configured state owner when it
// is created and saves them all (then flushes the store) when asked. Survives scene loads; the
// copies that later loads of the game scene bring along delete themselves.

#include "framework/ComponentReferenceTraits.h"
#include "framework/Serializer.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <memory>
#include <vector>

class SaveManager final : public engine::Component {
    LANES_COMPONENT(SaveManager)
public:
    // The live save store; nullptr before the first one is created.
    static SaveManager* Instance();

    // Every owner writes its values, then the store is flushed.
    void Save();

    // Code-built stores (tools, tests) set their owners before the object becomes active.
    void SetManagedComponents(std::vector<engine::Ref<engine::Component>> components);
    const std::vector<engine::Ref<engine::Component>>& managedComponents() const { return _managedComponents; }

    bool ReceivesUpdates() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    static void RegisterType();

private:
    void Load();
    Vellicor::Serializer& DefaultSerializer();

    // Configuration: the state owners, in visiting order; entries that are not Serializable are skipped.
    std::vector<engine::Ref<engine::Component>> _managedComponents;
    std::unique_ptr<Vellicor::Serializer> _defaultSerializer;

    static engine::Ref<SaveManager> instance;
};
