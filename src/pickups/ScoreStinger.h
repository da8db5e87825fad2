#pragma once
// ScoreStinger: the floating "+N" text shown where points were earned; pops in, rises, shrinks,
// fades and goes within kLifetime seconds of game time: to the effect pool when it came from there
// (a Destroyable marks it), else destroyed.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <cstdint>
#include <string>

namespace Vellicor {
class TextProxy;
}

class ScoreStinger : public engine::Component {
    LANES_COMPONENT(ScoreStinger)
public:
    static constexpr float kLifetime = 0.85f;

    // Its text's room is made as it is built: a pooled copy first wakes in a run.
    ScoreStinger();

    bool ReceivesUpdates() const override { return false; }
    void Awake() override;
    void OnEnable() override;

    // "+{0:n0}": the points with digit grouping in the device's number format.
    void SetValue(int32_t value);

    static void RegisterType();

private:
    engine::Ref<Vellicor::TextProxy> _proxy;
    std::string _text;  // the last "+N", kept so that a new value reuses its room
};
