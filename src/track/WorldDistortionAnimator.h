#pragma once
// WorldDistortionAnimator: bends the world slowly from side to side during a run through the
// global shader offset "_QOffset"; the bend freezes whenever the run is not running.

#include "platform/object/Component.h"

#include <string_view>

class WorldDistortionAnimator : public engine::Component {
    LANES_COMPONENT(WorldDistortionAnimator)
public:
    static constexpr std::string_view kOffsetParameter = "_QOffset";
    // The bend turns back once it passes this far to either side.
    static constexpr float kSwing = 12.0f;

    // Configuration: the start offset, then the current one; units per second.
    float xoffset = 0.0f;
    float delta = 10.0f;

    void Start() override;
    void Update() override;

    static void RegisterType();

private:
    void Publish() const;
};
