#pragma once
// ScriptedBoost: for tools (screenshots, benches) — a set time into every run the runner takes a
// soda boost, by the same call a picked-up bottle makes, so a flight is seen without luck.

#include "platform/object/Component.h"

class ScriptedBoost : public engine::Component {
    LANES_COMPONENT(ScriptedBoost)
public:
    // Game seconds of running before the runner takes off.
    float afterSeconds = 3.0f;

    bool Flown() const { return _flown; }

    void Update() override;

private:
    float _runSeconds = 0.0f;
    bool _flown = false;
};
