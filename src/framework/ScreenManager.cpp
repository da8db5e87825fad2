/*
 * Keeps two lists: the loaded screens, searched by class, and the stack of shown ones. Showing by
 * class finds the screen and calls its Show, which comes back to the GameObject overload to be
 * pushed; hiding makes the same round trip. When a hide finishes, ScreenDidHide starts a routine
 * that re-activates the top of the stack at the end of the frame. The back key walks that same
 * stack from the top.
 */
#include "framework/ScreenManager.h"

#include "framework/KeyPressTarget.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"

#include <algorithm>

namespace Vellicor {

namespace {

// True when `screen`'s class or one of its registered bases is called `screenClass`.
bool IsOfClass(const Screen& screen, std::string_view screenClass) {
    // Compared directly first, which also answers for a class without a registry entry. The walk
    // up the bases lets "Screen" match a registered PauseScreen derived from it.
    if (screen.TypeName() == screenClass) return true;
    for (const engine::TypeInfo* t = engine::TypeRegistry::Instance().FindFor(screen); t != nullptr; t = t->base()) {
        if (t->name() == screenClass) return true;
    }
    return false;
}

bool Contains(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject& go) {
    return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == &go; });
}

}  // namespace

ScreenManager* ScreenManager::_instance = nullptr;

ScreenManager* ScreenManager::Instance() {
    // Searches the scene only while nothing is cached; OnDestroy empties the cache, so the next
    // call finds a new scene's manager.
    if (_instance == nullptr) _instance = engine::GameObject::FindObjectOfType<ScreenManager>();
    return _instance;
}

void ScreenManager::Awake() {
    _loadedScreens.clear();
    _activeScreens.clear();
    _loadedScreens.reserve(16);
    _activeScreens.reserve(8);
    // With preloading off, the list stays empty and lookups by class find nothing until
    // LoadAllScreens is called.
    if (_preloadScreens) LoadAllScreens();
}

void ScreenManager::OnDestroy() {
    // The check keeps a second manager's destruction from clearing the pointer to the one in use.
    if (_instance == this) _instance = nullptr;
}

// Children are listed before clones, so GetScreen prefers a screen placed in the scene over a
// template's clone of the same class. Children already listed are skipped on a repeated call,
// while the templates are cloned each time.
void ScreenManager::LoadAllScreens() {
    engine::Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        engine::GameObject& child = self.GetChild(i)->gameObject();
        if (!Contains(_loadedScreens, child)) _loadedScreens.emplace_back(&child);
    }
    for (std::size_t i = 0; i < _screenTemplates.size(); ++i) {
        const auto& screenTemplate = _screenTemplates[i];
        if (!screenTemplate) {
            engine::Log::Error("ScreenManager on '{}': screenTemplates[{}] is empty; set it to a screen prefab",
                               name(), i);
            continue;
        }
        // Built under the manager: the template's own placement, local to the manager.
        if (engine::GameObject* clone = engine::Instantiate(*screenTemplate, &self)) {
            _loadedScreens.emplace_back(clone);
        }
    }
}

Screen* ScreenManager::GetScreen(std::string_view screenClass) const {
    for (const auto& ref : _loadedScreens) {
        const engine::GameObject* go = ref.Get();
        if (go == nullptr) continue;
        for (const auto& component : go->components()) {
            auto* screen = engine::ComponentCast<Screen>(component.get());
            if (screen != nullptr && IsOfClass(*screen, screenClass)) return screen;
        }
    }
    return nullptr;
}

void ScreenManager::ShowScreen(std::string_view screenClass) {
    if (Screen* screen = GetScreen(screenClass)) {
        screen->Show();
    } else {
        engine::Log::Warning("ScreenManager on '{}': no loaded screen is a {}; nothing shown", name(), screenClass);
    }
}

void ScreenManager::HideScreen(std::string_view screenClass) {
    if (Screen* screen = GetScreen(screenClass)) {
        screen->Hide();
    } else {
        engine::Log::Warning("ScreenManager on '{}': no loaded screen is a {}; nothing hidden", name(), screenClass);
    }
}

void ScreenManager::ShowScreenDelayed(std::string_view screenClass, float delay) {
    Screen* screen = GetScreen(screenClass);
    if (screen == nullptr) {
        engine::Log::Warning("ScreenManager on '{}': no loaded screen is a {}; nothing will be shown", name(),
                             screenClass);
        return;
    }
    // Passed as a Ref rather than a pointer, because the screen may be destroyed during the wait;
    // ShowAfter then does nothing.
    StartRoutine(ShowAfter(engine::Ref<Screen>(screen), delay));
}

engine::Routine ScreenManager::ShowAfter(engine::Ref<Screen> screen, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (Screen* target = screen.Get()) target->Show();
}

void ScreenManager::ShowScreen(engine::GameObject& screen) {
    // A screen already on the stack keeps its place and covers nothing.
    if (Contains(_activeScreens, screen)) return;
    // Covered screens stay on the stack, inactive, until everything above them has hidden.
    for (std::size_t i = 0; i < _activeScreens.size(); ++i) {
        // Deactivating runs the screen's OnHide, which may call back into this manager; indices
        // stay usable if the vector grows meanwhile, where iterators would not.
        if (engine::GameObject* covered = _activeScreens[i].Get()) covered->SetActive(false);
    }
    // Pushed after the loop so the loop cannot switch it off; Screen::Show activates it next.
    _activeScreens.emplace_back(&screen);
}

void ScreenManager::HideScreen(engine::GameObject& screen) {
    // Removes the screen wherever it lies: with A, B, C stacked, hiding B leaves A, C and the top
    // unchanged.
    std::erase_if(_activeScreens, [&](const auto& ref) { return ref.Get() == &screen; });
}

void ScreenManager::ScreenDidHide(engine::GameObject& /*screen*/) { StartRoutine(RestoreTopAtEndOfFrame()); }

engine::Routine ScreenManager::RestoreTopAtEndOfFrame() {
    // NOTE: waiting lets a screen shown in the same frame as the hide become the one restored.
    co_await engine::WaitForEndOfFrame{};
    // Drops references that no longer resolve, so back() is a live object. If B hides over A and C
    // is shown in the same frame, the stack is A, C: C is activated and A stays covered.
    std::erase_if(_activeScreens, [](const auto& ref) { return ref.Get() == nullptr; });
    if (!_activeScreens.empty()) _activeScreens.back()->SetActive(true);
}

void ScreenManager::LateUpdate() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) HandleBackKey();
}

void ScreenManager::HandleBackKey() {
    // The topmost screen that has a target takes the key; screens without one are passed over.
    for (auto it = _activeScreens.rbegin(); it != _activeScreens.rend(); ++it) {
        engine::GameObject* screen = it->Get();
        if (screen == nullptr) continue;
        if (KeyPressTarget* target = FindKeyPressTarget(*screen)) {
            target->Trigger();
            // Stops after one target. Trigger may hide or show screens and so change
            // _activeScreens, which would invalidate the iterator.
            return;
        }
    }
}

KeyPressTarget* ScreenManager::FindKeyPressTarget(engine::GameObject& screen) {
    KeyPressTarget* found = nullptr;
    // Active objects only; a target counts whether or not its component is enabled.
    screen.Visit(
        [&found](engine::GameObject& go) {
            for (const auto& component : go.components()) {
                found = engine::ComponentCast<KeyPressTarget>(component.get());
                // Returning false ends the visit with the match in found; going on would overwrite
                // it with the next component's cast.
                if (found != nullptr) return false;
            }
            return true;
        },
        false);
    return found;
}

void ScreenManager::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<ScreenManager>()
        .Field("screenTemplates", &ScreenManager::_screenTemplates)
        .Field("preloadScreens", &ScreenManager::_preloadScreens);
}

}  // namespace Vellicor
