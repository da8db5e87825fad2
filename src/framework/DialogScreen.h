#pragma once
// DialogScreen: a plain message dialog with a close button.

#include "framework/Screen.h"
#include "platform/object/Ref.h"

#include <string_view>

namespace Vellicor {

class TextProxy;

class DialogScreen : public Screen {
    LANES_COMPONENT(DialogScreen)
public:
    DialogScreen() = default;

    // Configuration: the message label.
    engine::Ref<TextProxy> _text;

    // Shows the dialog, then sets its text.
    void ShowText(std::string_view text);
    void OnClosePressed();

    static void RegisterType();
};

}  // namespace Vellicor
