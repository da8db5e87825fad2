#pragma once
// ScreenRatioPositioner: moves a UI element vertically for the screen's shape, between its place
// on a 3:4 screen and its authored place, which is where it sits on a 9:16 screen; placed again
// when the screen changes shape (a desktop window resized, a tablet turned).

#include "platform/core/Signal.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/RectTransform.h"

class ScreenRatioPositioner final : public engine::Component {
    LANES_COMPONENT(ScreenRatioPositioner)

    engine::Ref<engine::RectTransform> rect;
    float posY9x16 = 0.0f;
    float screenRatio = 0.0f;

public:
    static constexpr float kRatio3x4 = 3.0f / 4.0f;
    static constexpr float kRatio9x16 = 9.0f / 16.0f;

    // Configuration: the vertical anchored position on a 3:4 screen.
    float posY3x4 = 0.0f;

    // Width ÷ height of the screen last placed for.
    float ratio() const { return screenRatio; }
    float authoredY() const { return posY9x16; }

    void Start() override;

    // The anchored y for a screen of `screen` pixels, between `y3x4` and `authored` (9:16).
    static float PlacedY(float authored, float y3x4, engine::Vector2 screen);

    static void RegisterType();

protected:
    void UpdatePosition();

private:
    void PlaceFor(engine::Vector2 screen);

    engine::Connection resized_;  // the UI service's screen-size changes, released with the component
};
