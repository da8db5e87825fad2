#pragma once
// PurchaseScreen: offers the second world for coins. Shown by the start screen after it has
// switched the world view over; closing without buying switches the view back.

#include "framework/Screen.h"
#include "platform/object/Ref.h"

#include <string_view>

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

class PurchaseScreen : public Vellicor::Screen {
    LANES_COMPONENT(PurchaseScreen)
public:
    PurchaseScreen() = default;

    // Configuration: the buy-with-coins button; interactable only while the player can pay.
    engine::Ref<engine::Button> _coinButton;
    // Configuration, optional: shows the price, formatted with kPriceFormat.
    engine::Ref<engine::TextLabel> _priceText;

    static constexpr std::string_view kPriceFormat = "Unlock it for {0:n0} coins";

    void OnBuyPressed();
    void OnClosePressed();

    static void RegisterType();

protected:
    void OnShow() override;

private:
    static bool CanAfford();
};
