#pragma once
// URLButton: opens an outside link for the platform the build targets, through the parental gate.

#include "framework/VellicButton.h"
#include "platform/object/Ref.h"

#include <string>
#include <string_view>

namespace Vellicor {

class ParentGateScreen;

class URLButton : public VellicButton {
    LANES_COMPONENT(URLButton)
public:
    URLButton() = default;

    static constexpr std::string_view LEAVE_MESSAGE = "You are about to leave the app";
    static constexpr std::string_view CANNOT_OPEN_MESSAGE = "This device can't open web links, so the page can't be shown.";

    // Configuration: the link opened on iPhone builds, and on Android builds and the desktop tool.
    std::string _iPhoneURL;
    std::string _AndroidURL;

    // The click sound, then the gate with an action that opens the platform's link.
    void OnClick() override;

    // The link this build opens; empty on a target that opens none.
    const std::string& url() const;
    ParentGateScreen* parentGate() const { return _parent.Get(); }

    static void RegisterType();

protected:
    void OnFirstActive() override;

private:
    ParentGateScreen* FindGate();
    // Tells the player, in the dialog, that the link could not be opened.
    static void TellCannotOpen();

    engine::Ref<ParentGateScreen> _parent;
};

}  // namespace Vellicor
