#pragma once
// ApplicationTarget: the platform this build targets (Android, iPhone), a constant of the build.

#include "platform/core/Application.h"

class ApplicationTarget final {
public:
    ApplicationTarget() = delete;

    static engine::RuntimePlatform platform() { return engine::Application::platform(); }
};
