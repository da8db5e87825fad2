#pragma once
// RateUsScreen: asks for a rating; the store link itself is a URLButton on the same panel.

#include "framework/Screen.h"

class RateUsScreen : public Vellicor::Screen {
    LANES_COMPONENT(RateUsScreen)
public:
    RateUsScreen() = default;

    void OnRatePressed();
    void OnClosePressed();

    static void RegisterType();
};
