#pragma once
// SettingsScreen: the sound and music switches, plus the doors to achievements, more games,
// rating and the privacy policy. Can sit over the start, pause or end screen.

#include "framework/Screen.h"
#include "platform/object/Ref.h"

#include <vector>

namespace Vellicor {
class ToggleButton;
}

class SettingsScreen : public Vellicor::Screen {
    LANES_COMPONENT(SettingsScreen)
public:
    SettingsScreen() = default;

    // Configuration: every switch that shows the effects setting, and every one for music.
    // NOTE: each toggle flips its own look on click; its button's onClick must call the matching
    // handler below, or look and setting drift apart until the next show.
    std::vector<engine::Ref<Vellicor::ToggleButton>> _soundToggles;
    std::vector<engine::Ref<Vellicor::ToggleButton>> _musicToggles;

    void OnSoundToggled();
    void OnMusicToggled();
    // Our platform's achievements view is the game's own AchievementsScreen.
    void OnGameCenterPressed();
    void OnMoreGamesPressed();
    void OnRateUsPressed();
    // Hides, and makes the switches durable so they survive a kill.
    void OnClosePressed();

    static void RegisterType();

protected:
    void OnShow() override;

private:
    void SyncToggles() const;
};
