#pragma once
// ImageSwitcher: dresses an image for the party look (fairy lights) once the player's challenge
// rank reaches it, and with bunting before.

#include "platform/object/Component.h"
#include "platform/render/Sprite.h"

#include <memory>

class ImageSwitcher final : public engine::Component {
    LANES_COMPONENT(ImageSwitcher)
public:
    static constexpr int kPartyRank = 40;

    std::shared_ptr<engine::Sprite> fairyLight;
    std::shared_ptr<engine::Sprite> bunting;

    void Awake() override;

    static void RegisterType();
};
