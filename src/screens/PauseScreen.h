#pragma once
// PauseScreen: the overlay of a paused run — resume (eased), restart (the runner dies at once) and settings.

#include "framework/Screen.h"
#include "platform/object/Ref.h"

namespace engine {
class GameObject;
}

class PauseScreen : public Vellicor::Screen {
    LANES_COMPONENT(PauseScreen)
public:
    // Configuration: hidden until the tutorial is complete.
    engine::Ref<engine::GameObject> _restartButton;

    void OnResumePressed();
    void OnRestartPressed();
    void OnSettingsPressed();

    static void RegisterType();

protected:
    void OnShow() override;
};
