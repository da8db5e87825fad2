/*
 * Sells the second world for coins. OnShow writes the price and enables the buy button by the same
 * CanAfford test that OnBuyPressed repeats before it pays. The two ways out differ: buying hides
 * the panel and leaves the world view as it is, while closing also toggles the view back.
 */
#include "screens/PurchaseScreen.h"

#include "challenges/ChallengeManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "profile/PlayerManager.h"

bool PurchaseScreen::CanAfford() {
    const PlayerManager* profile = PlayerManager::Instance();
    // Greater or equal: exactly the price is enough.
    return profile != nullptr && profile->Coin() >= profile->BurrowbyParkCoinCost();
}

void PurchaseScreen::OnShow() {
    if (const PlayerManager* profile = PlayerManager::Instance()) {
        if (engine::TextLabel* price = _priceText.Get()) {
            price->SetText(engine::Format(kPriceFormat, profile->BurrowbyParkCoinCost()));
        }
    } else {
        engine::Log::Warning("PurchaseScreen: no PlayerManager is alive, so the world cannot be bought; "
                             "add the PlayerManager to the game scene");
    }
    // Set only when the panel is shown; a change in coins while it is open does not update the
    // button.
    if (engine::Button* button = _coinButton.Get()) {
        button->SetInteractable(CanAfford());
    } else {
        engine::Log::Warning("PurchaseScreen '{}': coinButton is not set; point it at the buy button", name());
    }
}

void PurchaseScreen::OnBuyPressed() {
    // Checks again at the press, as the button's state dates from OnShow. Passing also proves that
    // the PlayerManager exists, so the next line uses it unchecked.
    if (!CanAfford()) return;
    PlayerManager::Instance()->PurchaseBurrowbyPark();
    Hide();
}

void PurchaseScreen::OnClosePressed() {
    Hide();
    // The start screen switched the view to the second world to show it; not bought, so back.
    if (ChallengeManager* challenges = ChallengeManager::Instance()) {
        // This flips the view instead of naming a world, so it has to run exactly once for each
        // closing without a purchase.
        challenges->ToggleWorld();
    } else {
        engine::Log::Warning("PurchaseScreen: no ChallengeManager is alive, so the world view is not switched back");
    }
}

void PurchaseScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<PurchaseScreen, Vellicor::Screen>()
        .Field("coinButton", &PurchaseScreen::_coinButton)
        .Field("priceText", &PurchaseScreen::_priceText)
        .Method("OnBuyPressed", &PurchaseScreen::OnBuyPressed)
        .Method("OnClosePressed", &PurchaseScreen::OnClosePressed);
}
