/*
 * Answers each query from whichever InputSystem is current at the time of the call, keeping no
 * input state here. The state behind the answers is rebuilt in InputSystem::OnFrameBegin, so
 * repeated queries within a frame agree. With no system the answers are an empty span, false or a
 * zero position.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace engine {

int Input::touchCount() { return static_cast<int>(touches().size()); }

const Touch& Input::GetTouch(int index) {
    // The span views the system's own touch array, so a returned touch is overwritten by the next
    // frame; copy it to keep it longer.
    const std::span<const Touch> all = touches();
    if (index >= 0 && static_cast<std::size_t>(index) < all.size()) return all[static_cast<std::size_t>(index)];
    // Static because the function returns a reference, which must outlive the call.
    static const Touch none{};
    // One flag for the whole run: later bad indices, even different ones, get the same fallback
    // silently.
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("Input::GetTouch({}) is out of range: {} touches this frame; check touchCount() first", index,
                     all.size());
    }
    return none;
}

std::span<const Touch> Input::touches() {
    const InputSystem* s = InputSystem::Instance();
    return s ? s->touches() : std::span<const Touch>{};
}

bool Input::GetKey(Key key) {
    const InputSystem* s = InputSystem::Instance();
    return s && s->GetKey(key);
}

bool Input::GetKeyDown(Key key) {
    const InputSystem* s = InputSystem::Instance();
    return s && s->GetKeyDown(key);
}

bool Input::GetKeyUp(Key key) {
    const InputSystem* s = InputSystem::Instance();
    return s && s->GetKeyUp(key);
}

Vector2 Input::mousePosition() {
    const InputSystem* s = InputSystem::Instance();
    return s ? s->mousePosition() : Vector2{0.0f, 0.0f};
}

bool Input::GetMouseButton(int button) {
    const InputSystem* s = InputSystem::Instance();
    return s && s->GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* s = InputSystem::Instance();
    return s && s->GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* s = InputSystem::Instance();
    return s && s->GetMouseButtonUp(button);
}

}  // namespace engine
