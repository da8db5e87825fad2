/*
 * Runs a scene change behind a curtain object in four steps. ShowLoadingScreen stores the scene
 * name and activates the curtain, and LoadShowComplete starts the load once the curtain is up.
 * HideLoadingScreen then triggers the closing animation, and LoadHideComplete deactivates the
 * curtain. The steps do not call each other; they are registered by name so that they can be
 * invoked from outside the class.
 */
#include "framework/LoadingScreen.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/scene/SceneManager.h"

namespace Vellicor {

void LoadingScreen::ShowLoadingScreen(const std::string& sceneToLoad) {
    engine::Log::Info("Show load {}", sceneToLoad);
    // Resets the time scale so that a paused or slowed game does not carry its speed into the
    // transition.
    engine::Time::SetTimeScale(1.0f);
    // Stored before the curtain is activated, because LoadShowComplete takes no argument and reads
    // the name from here.
    loadingSceneName = sceneToLoad;
    if (engine::GameObject* curtain = loadingScreen.Get()) {
        curtain->SetActive(true);
    } else {
        engine::Log::Error("LoadingScreen on '{}' has no loadingScreen object; set it to the curtain", name());
    }
}

void LoadingScreen::LoadShowComplete() {
    if (loadingSceneName.empty()) {
        engine::Log::Error("LoadingScreen on '{}': the curtain is up but no scene was named; call ShowLoadingScreen "
                           "with a scene name",
                           name());
        return;
    }
    // Single mode replaces the open scenes instead of adding to them, and the call returns before
    // the load has finished.
    engine::SceneManager::LoadSceneAsync(loadingSceneName, engine::LoadSceneMode::Single);
}

void LoadingScreen::HideLoadingScreen() {
    engine::GameObject* curtain = loadingScreen.Get();
    // With no curtain, or one that is not showing, there is nothing to hide, so this can be called
    // after any scene start.
    if (curtain == nullptr || !curtain->activeInHierarchy()) return;
    if (auto* animator = curtain->GetComponentInChildren<engine::Animator>()) {
        // Only starts the animation; the curtain stays active until LoadHideComplete is called.
        animator->SetTrigger("Hide");
    } else {
        engine::Log::Error("LoadingScreen on '{}': the curtain '{}' has no Animator with a \"Hide\" trigger", name(),
                           curtain->name());
    }
}

void LoadingScreen::LoadHideComplete() {
    if (engine::GameObject* curtain = loadingScreen.Get()) curtain->SetActive(false);
}

void LoadingScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<LoadingScreen>()
        .Field("loadingScreen", &LoadingScreen::loadingScreen)
        .Field("loadingSceneName", &LoadingScreen::loadingSceneName)
        .Method("ShowLoadingScreen", &LoadingScreen::ShowLoadingScreen)
        .Method("LoadShowComplete", &LoadingScreen::LoadShowComplete)
        .Method("HideLoadingScreen", &LoadingScreen::HideLoadingScreen)
        .Method("LoadHideComplete", &LoadingScreen::LoadHideComplete);
}

}  // namespace Vellicor
