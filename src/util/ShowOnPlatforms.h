#pragma once
// ShowOnPlatforms: keeps its object only on the build targets it is ticked for.

#include "platform/core/Application.h"
#include "platform/object/Component.h"

class ShowOnPlatforms final : public engine::Component {
    LANES_COMPONENT(ShowOnPlatforms)
public:
    bool showOnIPhone = false;
    bool showOnAndroid = false;

    // Whether the object belongs on a build for `target`.
    bool ShowsOn(engine::RuntimePlatform target) const;

    void Start() override;

    static void RegisterType();
};
