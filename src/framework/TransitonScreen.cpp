/*
 * Swaps the game scene behind a curtain, driven by two animation events. When the curtain has
 * covered the view, listeners are told, and a routine unloads the old game scene, loads a new one
 * and triggers the uncovering. When that animation ends, a second routine unloads the curtain's
 * own scene.
 */
#include "framework/TransitonScreen.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/scene/SceneManager.h"

namespace Vellicor {

namespace {
constexpr const char* kGameScene = "CycleTest";
constexpr const char* kTransitionScene = "Transition";
// The unload goes by this index and the load by `kGameScene`, so both must refer to the same
// scene.
constexpr int kGameSceneBuildIndex = 0;
}  // namespace

void TransitonScreen::Start() { _animator = GetComponent<engine::Animator>(); }

engine::Signal<>& TransitonScreen::WillSwapGameScene() {
    // One signal shared by every curtain, created on first use, so listeners can connect before a
    // curtain exists.
    static engine::Signal<> signal;
    return signal;
}

void TransitonScreen::TransitionRevealComplete() {
    // The first call fetches the signal and the second raises it. Listeners run before the routine
    // starts, while the old scene is still loaded.
    WillSwapGameScene()();
    StartRoutine(SwapGameScene());
}

engine::Routine TransitonScreen::SwapGameScene() {
    // The fully covered curtain is drawn before the old scene goes.
    co_await engine::WaitForEndOfFrame{};
    engine::SceneManager::UnloadSceneAsync(kGameSceneBuildIndex);
    const engine::AsyncOperation load =
        engine::SceneManager::LoadSceneAsync(kGameScene, engine::LoadSceneMode::Additive);
    // NOTE: a named awaitable; GCC 12 destroys a lambda temporary inside co_await twice.
    engine::WaitUntil loaded([load] { return load.isDone(); });
    co_await loaded;
    // Objects created from now on belong to the new game scene, not to the curtain's.
    if (engine::Scene* game = engine::SceneManager::GetSceneByName(kGameScene)) {
        engine::SceneManager::SetActiveScene(game);
    }
    // Triggered only after the load is done, so the curtain stays closed while the new scene comes
    // in.
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("Hide");
    } else {
        engine::Log::Error("TransitonScreen on '{}' has no Animator; add one with the curtain controller, or the "
                           "curtain never uncovers",
                           name());
    }
}

void TransitonScreen::TransitionHideComplete() { StartRoutine(UnloadSelf()); }

engine::Routine TransitonScreen::UnloadSelf() {
    // Moves the unload out of the animation event that started this routine and to the end of the
    // frame.
    co_await engine::WaitForEndOfFrame{};
    engine::SceneManager::UnloadSceneAsync(kTransitionScene);
}

void TransitonScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<TransitonScreen>()
        .Method("TransitionRevealComplete", &TransitonScreen::TransitionRevealComplete)
        .Method("TransitionHideComplete", &TransitonScreen::TransitionHideComplete);
}

}  // namespace Vellicor
