#include "runner/CameraBillboard.h"

#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

void CameraBillboard::OnEnable() { _cam = engine::Camera::main(); }

void CameraBillboard::LateUpdate() {
    // Facing the camera is for drawing only: headless, nothing looks.
    if (!engine::Engine::Current().renderingEnabled()) return;
    const engine::Camera* cam = _cam.Get();
    if (cam == nullptr) return;
    // Forward along the camera's forward and up along its up is the camera's own rotation.
    transform().SetRotation(cam->transform().rotation());
}
