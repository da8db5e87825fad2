/*
 * Ties the Prefab and SceneAsset types to their static Load functions in Resources.
 */
#include "platform/scene/SceneTypes.h"

#include "platform/resources/Resources.h"

namespace engine {

void RegisterSceneTypes() {
    Resources::RegisterLoader<Prefab>(&Prefab::Load);
    Resources::RegisterLoader<SceneAsset>(&SceneAsset::Load);
}

}  // namespace engine
