#pragma once
// MoreGamesScreen: a panel of links to the studio's other games, opened over the settings.

#include "framework/Screen.h"

class MoreGamesScreen : public Vellicor::Screen {
    LANES_COMPONENT(MoreGamesScreen)
public:
    MoreGamesScreen() = default;

    void OnClosePressed();

    static void RegisterType();
};
