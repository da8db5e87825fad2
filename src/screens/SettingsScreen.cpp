/*
 * Keeps the sound and music switches in step with the sound manager and opens other screens by
 * class name. Showing the screen copies the manager's mute flags onto the toggles; a click goes
 * the other way, with the handler flipping the flag in the manager. No setting is cached here, so
 * the manager's flags are what the next show displays. Closing hides the screen and flushes the
 * preference store.
 */
#include "screens/SettingsScreen.h"

#include "framework/ScreenManager.h"
#include "framework/SoundManager.h"
#include "framework/ToggleButton.h"
#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/TypeRegistry.h"
#include "platform/store/Prefs.h"

namespace {

// Still returns null after the warning, so a caller must test the result; `action` fills the gap
// in the logged sentence.
Vellicor::SoundManager* SoundOrWarn(std::string_view action) {
    Vellicor::SoundManager* sound = Vellicor::SoundManager::Instance();
    if (sound == nullptr) {
        engine::Log::Warning("SettingsScreen: no SoundManager is alive, so {} does nothing; add the SoundManager to "
                             "the game scene",
                             action);
    }
    return sound;
}

void SetAll(const std::vector<engine::Ref<Vellicor::ToggleButton>>& toggles, bool ticked) {
    for (const auto& toggle : toggles) {
        // Empty refs are skipped, so one missing toggle does not keep the rest from being set.
        if (Vellicor::ToggleButton* t = toggle.Get()) t->SetTicked(ticked);
    }
}

void ShowByName(std::string_view screenClass) {
    if (Vellicor::ScreenManager* manager = Vellicor::ScreenManager::Instance()) manager->ShowScreen(screenClass);
}

}  // namespace

void SettingsScreen::OnShow() { SyncToggles(); }

void SettingsScreen::SyncToggles() const {
    const Vellicor::SoundManager* sound = SoundOrWarn("showing the switches");
    if (sound == nullptr) return;
    // The manager's flag means muted while a tick means on, hence the negation: muted true gives
    // unticked switches.
    SetAll(_soundToggles, !sound->soundMuted());
    SetAll(_musicToggles, !sound->musicMuted());
}

void SettingsScreen::OnSoundToggled() {
    // The new value comes from the manager's flag, not from a toggle's tick, so muted true becomes
    // false whatever the switch shows.
    if (Vellicor::SoundManager* sound = SoundOrWarn("the sound switch")) sound->SetSoundMuted(!sound->soundMuted());
}

void SettingsScreen::OnMusicToggled() {
    if (Vellicor::SoundManager* sound = SoundOrWarn("the music switch")) sound->SetMusicMuted(!sound->musicMuted());
}

void SettingsScreen::OnGameCenterPressed() { ShowByName("AchievementsScreen"); }

void SettingsScreen::OnMoreGamesPressed() { ShowByName("MoreGamesScreen"); }

void SettingsScreen::OnRateUsPressed() { ShowByName("RateUsScreen"); }

void SettingsScreen::OnClosePressed() {
    Hide();
    // The sound manager writes the switches to the store without flushing it; make them durable
    // now rather than at the next save, which a kill may never reach.
    // NOTE: a flush, not SaveManager::Save: over the pause screen a full save would also store the
    // run's unfinished single-run challenge counts.
    engine::Prefs::Store().Flush();
}

void SettingsScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<SettingsScreen, Vellicor::Screen>()
        .Field("soundToggles", &SettingsScreen::_soundToggles)
        .Field("musicToggles", &SettingsScreen::_musicToggles)
        .Method("OnSoundToggled", &SettingsScreen::OnSoundToggled)
        .Method("OnMusicToggled", &SettingsScreen::OnMusicToggled)
        .Method("OnGameCenterPressed", &SettingsScreen::OnGameCenterPressed)
        .Method("OnMoreGamesPressed", &SettingsScreen::OnMoreGamesPressed)
        .Method("OnRateUsPressed", &SettingsScreen::OnRateUsPressed)
        .Method("OnClosePressed", &SettingsScreen::OnClosePressed);
}
