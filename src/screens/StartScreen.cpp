/*
 * Drives the start menu from the profile's selected character. Enabling the screen, a change of
 * selection and a purchase all end in OnSelectedCharacterChanged, which sets the start, buy and
 * arrow buttons from the character's unlock state, the coins and the index. The arrow handlers
 * just write a new index to the profile; the buttons follow through the selection signal that
 * Start connects. A swipe goes through the same arrow buttons, so it obeys the same limits as a
 * click. Missing managers are tolerated: the action is dropped, in some cases with a warning.
 */
#include "screens/StartScreen.h"

#include "challenges/ChallengeManager.h"
#include "framework/ScreenManager.h"
#include "framework/TextProxy.h"
#include "game_flow/GameManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "profile/Character.h"
#include "profile/PlayerManager.h"

namespace {

void ShowScreen(std::string_view screenClass) {
    if (auto* screens = Vellicor::ScreenManager::Instance()) {
        screens->ShowScreen(screenClass);
    } else {
        engine::Log::Warning("StartScreen: cannot show {}: the scene has no ScreenManager", screenClass);
    }
}

// Switches the button's whole game object, so a hidden button takes its children with it.
void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->SetInteractable(on);
}

}  // namespace

void StartScreen::OnEnable() { RefreshForSelection(); }

void StartScreen::Start() {
    PlayerManager* profile = PlayerManager::Instance();
    if (profile == nullptr) {
        engine::Log::Warning("StartScreen '{}': no PlayerManager is alive, so the buttons will not follow the "
                             "selected character; add a PlayerManager to the scene",
                             name());
        // Leaves the screen unconnected: later selection changes go unheard, and refreshes return
        // early while there is still no profile.
        return;
    }
    // The lambda holds a bare `this`, so the connection must be cut before the screen dies;
    // OnDestroy does that.
    _selectionChanged = profile->CharacterSelectionDidChange.Connect(
        [this](int32_t index, const Character& character) { OnSelectedCharacterChanged(index, character); });
}

void StartScreen::OnDestroy() { _selectionChanged.Disconnect(); }

void StartScreen::RefreshForSelection() {
    const PlayerManager* profile = PlayerManager::Instance();
    // SelectedCharacter needs a character to refer to, so an empty list stops here and the buttons
    // keep the state they had.
    if (profile == nullptr || profile->CharacterData().empty()) return;
    OnSelectedCharacterChanged(profile->SelectedCharacterIdx(), profile->SelectedCharacter());
}

// A second, registered name for the refresh, so it can be triggered by name as well as by the
// enable hook.
void StartScreen::OnEnableStartButton() { RefreshForSelection(); }

void StartScreen::OnSelectedCharacterChanged(int32_t index, const Character& character) {
    const PlayerManager* profile = PlayerManager::Instance();
    const bool unlocked = character.IsUnlocked();
    SetShown(_startButton, unlocked);
    SetShown(_buyButton, !unlocked);
    // Price and affordability matter just while the buy button is shown; for an unlocked character
    // the old label stays, hidden.
    if (!unlocked) {
        // Having exactly the price is enough: 500 coins buy a character that costs 500.
        // OnBuyPressed applies the same limit.
        SetInteractable(_buyButton, profile != nullptr && profile->Coin() >= character.Cost());
        if (Vellicor::TextProxy* cost = _buyCost.Get()) cost->SetText(engine::Format(kCostFormat, character.Cost()));
    }
    // Cast to signed before the subtraction below: with no characters, count - 1 must be -1 and
    // not wrap to a huge value.
    const int32_t count = profile != nullptr ? static_cast<int32_t>(profile->CharacterData().size()) : 0;
    SetInteractable(_scrollLeftButton, index != 0);
    // With 5 characters, index 4 fails 4 < 4 and turns the right arrow off, as index 0 does for
    // the left one. These two lines hold the range that the scroll handlers rely on.
    SetInteractable(_scrollRightButton, index < count - 1);
}

void StartScreen::OnPlayPressed() {
    if (GameManager* game = GameManager::Instance()) {
        game->StartGame();
    } else {
        engine::Log::Warning("StartScreen: Play pressed but the scene has no GameManager; add one to start runs");
    }
}

void StartScreen::OnBuyPressed() {
    PlayerManager* profile = PlayerManager::Instance();
    if (profile == nullptr || profile->CharacterData().empty()) return;
    const Character& character = profile->SelectedCharacter();
    // Tested again at the press, as the coins may have changed since the button was last
    // refreshed.
    if (profile->Coin() < character.Cost()) return;
    profile->PurchaseCharacter(character);
    ShowScreen("CharacterUnlockScreen");
    // Refreshed directly because the buttons also depend on unlock state and coins, while the
    // connected signal reports changes of selection.
    RefreshForSelection();
}

// Expects a selected index above 0; the left arrow's interactable state stands in for that test.
// The buttons are updated by the selection signal, not here.
void StartScreen::OnScrollCharactersLeft() {
    if (PlayerManager* profile = PlayerManager::Instance()) {
        profile->SetSelectedCharacterIdx(profile->SelectedCharacterIdx() - 1);
    }
}

// Expects a character after the selected one, which the right arrow's interactable state stands
// for.
void StartScreen::OnScrollCharactersRight() {
    if (PlayerManager* profile = PlayerManager::Instance()) {
        profile->SetSelectedCharacterIdx(profile->SelectedCharacterIdx() + 1);
    }
}

// Invoking onClick runs whatever is bound to the button, so a swipe and a click have the same
// effect, and a swipe at either end of the list does nothing.
void StartScreen::ClickIfInteractable(const engine::Ref<engine::Button>& button) {
    engine::Button* b = button.Get();
    if (b != nullptr && b->IsInteractable()) b->onClick.Invoke();
}

void StartScreen::ScrollCharactersLeft() { ClickIfInteractable(_scrollLeftButton); }

void StartScreen::ScrollCharactersRight() { ClickIfInteractable(_scrollRightButton); }

void StartScreen::OnSettingsPressed() { ShowScreen("SettingsScreen"); }

void StartScreen::OnChangeWorldPressed() {
    const PlayerManager* profile = PlayerManager::Instance();
    if (profile != nullptr && !profile->IsBurrowbyParkUnlocked()) ShowScreen("PurchaseScreen");
    if (ChallengeManager* challenges = ChallengeManager::Instance()) {
        challenges->ToggleWorld();
    } else {
        engine::Log::Warning("StartScreen: cannot switch world: the scene has no ChallengeManager");
    }
}

void StartScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<StartScreen, Vellicor::Screen>()
        .Field("startButton", &StartScreen::_startButton)
        .Field("buyButton", &StartScreen::_buyButton)
        .Field("buyCost", &StartScreen::_buyCost)
        .Field("scrollLeftButton", &StartScreen::_scrollLeftButton)
        .Field("scrollRightButton", &StartScreen::_scrollRightButton)
        .Method("OnPlayPressed", &StartScreen::OnPlayPressed)
        .Method("OnBuyPressed", &StartScreen::OnBuyPressed)
        .Method("OnScrollCharactersLeft", &StartScreen::OnScrollCharactersLeft)
        .Method("OnScrollCharactersRight", &StartScreen::OnScrollCharactersRight)
        .Method("ScrollCharactersLeft", &StartScreen::ScrollCharactersLeft)
        .Method("ScrollCharactersRight", &StartScreen::ScrollCharactersRight)
        .Method("OnSettingsPressed", &StartScreen::OnSettingsPressed)
        .Method("OnChangeWorldPressed", &StartScreen::OnChangeWorldPressed)
        .Method("OnEnableStartButton", &StartScreen::OnEnableStartButton);
}
