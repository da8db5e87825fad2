#pragma once
// ScreenManager: holds every screen of the scene, finds screens by class, keeps the stack of
// visible screens (bottom first), restores the covered one when the top hides, and routes the
// back key to the top screen's KeyPressTarget.

#include "framework/Screen.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

namespace Vellicor {

class KeyPressTarget;

class ScreenManager : public engine::Component {
    LANES_COMPONENT(ScreenManager)
public:
    ScreenManager() = default;

    // The manager of the scene, looked up on first use; none when the scene has none.
    static ScreenManager* Instance();

    // The first loaded screen whose class, or any registered base class, is named `screenClass`.
    Screen* GetScreen(std::string_view screenClass) const;
    template <class T>
    T* GetScreen() const;

    // No effect (and a warning) when no loaded screen has that class.
    void ShowScreen(std::string_view screenClass);
    void HideScreen(std::string_view screenClass);
    // Shows the screen found now after `delay` seconds of game time (held back while paused).
    void ShowScreenDelayed(std::string_view screenClass, float delay);
    template <class T>
    void ShowScreen();
    template <class T>
    void HideScreen();

    // The stack push and removal behind Screen::Show and Screen::Hide.
    void ShowScreen(engine::GameObject& screen);
    void HideScreen(engine::GameObject& screen);
    // Re-activates the new top screen at the end of the frame (the argument is not used).
    void ScreenDidHide(engine::GameObject& screen);

    // The manager's children, then a clone of every template under the manager.
    void LoadAllScreens();

    const std::vector<engine::Ref<engine::GameObject>>& loadedScreens() const { return _loadedScreens; }
    const std::vector<engine::Ref<engine::GameObject>>& activeScreens() const { return _activeScreens; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void RegisterType();

private:
    engine::Routine RestoreTopAtEndOfFrame();
    engine::Routine ShowAfter(engine::Ref<Screen> screen, float delay);
    void HandleBackKey();
    static KeyPressTarget* FindKeyPressTarget(engine::GameObject& screen);

    // Configuration.
    std::vector<std::shared_ptr<engine::Prefab>> _screenTemplates;
    bool _preloadScreens = true;
    // Run-time.
    std::vector<engine::Ref<engine::GameObject>> _loadedScreens;
    std::vector<engine::Ref<engine::GameObject>> _activeScreens;

    static ScreenManager* _instance;
};

template <class T>
T* ScreenManager::GetScreen() const {
    for (const auto& ref : _loadedScreens) {
        if (engine::GameObject* go = ref.Get()) {
            if (T* screen = go->GetComponent<T>()) return screen;
        }
    }
    return nullptr;
}

template <class T>
void ScreenManager::ShowScreen() {
    if (T* screen = GetScreen<T>()) screen->Show();
}

template <class T>
void ScreenManager::HideScreen() {
    if (T* screen = GetScreen<T>()) screen->Hide();
}

}  // namespace Vellicor
