#pragma once
// LoadingScreen: a general curtain that replaces the loaded scenes with a named one behind it.
// NOTE: it must outlive the scenes it replaces (keep it in the persistent scene), and its curtain
// object carries the animator whose events call LoadShowComplete and LoadHideComplete.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <string>

namespace Vellicor {

class LoadingScreen : public engine::Component {
    LANES_COMPONENT(LoadingScreen)
public:
    LoadingScreen() = default;
    bool ReceivesUpdates() const override { return false; }

    // Configuration: the curtain, inactive while nothing loads; it (or a child) has the animator.
    engine::Ref<engine::GameObject> loadingScreen;
    // The scene to load.
    std::string loadingSceneName;

    // Starts the curtain at normal speed, even when the game was paused.
    void ShowLoadingScreen(const std::string& sceneToLoad);
    // Animation event: the curtain is fully shown; load the scene in place of the loaded ones.
    void LoadShowComplete();
    // Starts the curtain's hiding animation; nothing when the curtain is not up.
    void HideLoadingScreen();
    // Animation event: the curtain has hidden.
    void LoadHideComplete();

    static void RegisterType();
};

}  // namespace Vellicor
