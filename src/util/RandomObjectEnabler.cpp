/*
 * Draws one index on each enable, then walks the whole list, activating the object at that index
 * and deactivating the others. Nothing is remembered between enables, so the same object may be
 * picked twice running.
 */
#include "util/RandomObjectEnabler.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

void RandomObjectEnabler::OnEnable() {
    if (randomObjects.empty()) {
        engine::Log::Warning("RandomObjectEnabler on '{}': randomObjects is empty; list the objects to choose from",
                             name());
        return;
    }
    const int chosen = engine::Random::Range(0, static_cast<int>(randomObjects.size()));
    for (int i = 0; i < static_cast<int>(randomObjects.size()); ++i) {
        engine::GameObject* object = randomObjects[static_cast<std::size_t>(i)].Get();
        // A missing entry is skipped without ending the loop, so the objects after it still get
        // their state.
        if (!object) {
            engine::Log::Warning("RandomObjectEnabler on '{}': randomObjects[{}] is missing; fix the path", name(), i);
            continue;
        }
        object->SetActive(i == chosen);
    }
}

void RandomObjectEnabler::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<RandomObjectEnabler>()
        .Field("randomObjects", &RandomObjectEnabler::randomObjects);
}
