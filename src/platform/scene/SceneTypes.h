#pragma once
// Scenes and prefabs: the public face of the scene module.

#include "platform/scene/AsyncOperation.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneAsset.h"
#include "platform/scene/SceneManager.h"

namespace engine {

// Registers the loaders of Prefab and SceneAsset, so that std::shared_ptr<Prefab> fields and
// Resources::Load<Prefab>(name) work. Idempotent.
void RegisterSceneTypes();

}  // namespace engine
