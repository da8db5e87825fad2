#pragma once
// VellicButton: an invisible touch area that clicks with a sound and hands the click of the
// Button on the same object to subclasses.

#include "platform/audio/AudioClip.h"
#include "platform/core/Signal.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace Vellicor {

class VellicButton : public engine::Graphic {
    LANES_COMPONENT(VellicButton)
public:
    VellicButton() = default;

    // Configuration: played once per click on the sound manager's effects source; none is silent.
    std::shared_ptr<engine::AudioClip> _clickSound;

    // Plays the click sound; subclasses call it first, then react.
    virtual void OnClick();
    // When first active: listens to the click of the Button on this object, beside its bound calls.
    void Start() override;
    // NOTE: the first-active work runs from here too: a graphic takes no updates, so the engine never
    // calls its Start, and a button must answer a click the moment it is shown.
    void OnEnable() override;

    // Draws nothing; every point inside the rect hits.
    bool DrawsContent() const override { return false; }
    bool HitTest(const engine::Vector2& canvasPoint) const override;

    static void RegisterType();

protected:
    // Runs once, when the button is first active (after the click listener is in place).
    virtual void OnFirstActive() {}

private:
    void ConnectOnce();

    engine::Connection _clickConnection;
    bool _connected = false;
};

}  // namespace Vellicor
