#pragma once
// CameraBillboard: keeps its object facing the way the main camera looks.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/Camera.h"

class CameraBillboard : public engine::Component {
    LANES_COMPONENT(CameraBillboard)
public:
    engine::Ref<engine::Camera> _cam;

    void OnEnable() override;
    void LateUpdate() override;
};
