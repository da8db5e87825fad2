#pragma once
// StartScreen: the menu over the character carousel — play, buy the selected character with
// coins, step through the characters, open the settings and switch worlds.

#include "framework/Screen.h"
#include "platform/core/Signal.h"
#include "platform/object/Ref.h"

#include <cstdint>
#include <string_view>

namespace engine {
class Button;
}
namespace Vellicor {
class TextProxy;
}
class Character;

class StartScreen : public Vellicor::Screen {
    LANES_COMPONENT(StartScreen)
public:
    // The price label's text: an inline coin icon, then the cost with digit grouping.
    static constexpr std::string_view kCostFormat = "<sprite name=\"Coin\">{0:n0}";

    StartScreen() = default;

    // Configuration: widgets of the screen.
    engine::Ref<engine::Button> _startButton;        // shown only for an unlocked character
    engine::Ref<engine::Button> _buyButton;          // shown only for a locked one; needs the coins
    engine::Ref<Vellicor::TextProxy> _buyCost;       // the price on the buy button
    engine::Ref<engine::Button> _scrollLeftButton;   // previous character
    engine::Ref<engine::Button> _scrollRightButton;  // next character

    // Button handlers.
    void OnPlayPressed();
    void OnBuyPressed();
    void OnScrollCharactersLeft();
    void OnScrollCharactersRight();
    void OnSettingsPressed();
    void OnChangeWorldPressed();
    void OnEnableStartButton();

    // The swipe input on the menu: clicks the arrow when it is interactable, else nothing.
    void ScrollCharactersLeft();
    void ScrollCharactersRight();

    // Refreshes the buttons for the profile's selected character (the enable hook's body; the
    // run lifecycle calls it directly when a restarted game skips the menu).
    void RefreshForSelection();
    // Listener of the profile's selection change.
    void OnSelectedCharacterChanged(int32_t index, const Character& character);

    // NOTE: replaces the base screen's enable hook on purpose (the start screen never freezes time).
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    static void RegisterType();

private:
    static void ClickIfInteractable(const engine::Ref<engine::Button>& button);

    engine::Connection _selectionChanged;
};
