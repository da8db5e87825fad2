#include "screens/RateUsScreen.h"

#include "platform/object/TypeRegistry.h"

// The rate button is also a URLButton: it opens the store page (through the gate) and this
// handler only takes the panel away.
void RateUsScreen::OnRatePressed() { Hide(); }

void RateUsScreen::OnClosePressed() { Hide(); }

void RateUsScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<RateUsScreen, Vellicor::Screen>()
        .Method("OnRatePressed", &RateUsScreen::OnRatePressed)
        .Method("OnClosePressed", &RateUsScreen::OnClosePressed);
}
