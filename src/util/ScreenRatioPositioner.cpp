/*
 * Start takes the element's authored y as the 9:16 end, places the element for the current screen,
 * then follows the UI system's size changes. Each placement is worked out from the two fixed ends,
 * not from the last result, so repeated resizes do not add up.
 */
#include "util/ScreenRatioPositioner.h"

#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/UISystem.h"

#include <algorithm>

void ScreenRatioPositioner::Start() {
    rect = GetComponent<engine::RectTransform>();
    if (!rect) {
        engine::Log::Warning("ScreenRatioPositioner on '{}': the object has no RectTransform; it only places UI "
                             "elements",
                             name());
        return;
    }
    // Has to be read before UpdatePosition, which overwrites the anchored y.
    posY9x16 = rect->anchoredPosition().y;
    UpdatePosition();
    if (engine::UISystem* ui = engine::UISystem::Instance()) {
        resized_ = ui->screenSizeChanged().Connect([this](engine::Vector2 screen) { PlaceFor(screen); });
    }
}

void ScreenRatioPositioner::UpdatePosition() {
    PlaceFor({static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
}

void ScreenRatioPositioner::PlaceFor(engine::Vector2 screen) {
    engine::RectTransform* element = rect.Get();
    if (!element || screen.y <= 0.0f) return;
    screenRatio = screen.x / screen.y;
    engine::Vector2 position = element->anchoredPosition();
    position.y = PlacedY(posY9x16, posY3x4, screen);
    element->SetAnchoredPosition(position);
}

float ScreenRatioPositioner::PlacedY(float authored, float y3x4, engine::Vector2 screen) {
    if (screen.y <= 0.0f) return authored;
    // 0 on a 3:4 screen, 1 on 9:16; wider and narrower screens keep the nearer end.
    const float t = std::clamp((screen.x / screen.y - kRatio3x4) / (kRatio9x16 - kRatio3x4), 0.0f, 1.0f);
    // With authored 100 and y3x4 40, a 1000 by 1600 screen has ratio 0.625, so t = (0.625 - 0.75)
    // / (0.5625 - 0.75) = 0.667 and y = 40 + 60 * 0.667 = 80.
    return y3x4 + (authored - y3x4) * t;
}

void ScreenRatioPositioner::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<ScreenRatioPositioner>()
        .Field("posY3x4", &ScreenRatioPositioner::posY3x4);
}
