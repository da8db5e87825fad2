#include "framework/Framework.h"
#include "framework/Sound.h"

#include "platform/animation/StateBehaviourRegistry.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace Vellicor {

void RegisterFrameworkTypes() {
    // The abstract model first: the proxy and every game model name it as their base.
    engine::TypeRegistry::Instance().Register<KVOModel>();
    KVOModelProxy::RegisterType();
    KVOFormatText::RegisterType();
    TextProxy::RegisterType();

    // Screen first: every game screen names it as its base.
    Screen::RegisterType();
    ScreenManager::RegisterType();
    TransitonScreen::RegisterType();
    LoadingScreen::RegisterType();
    engine::StateBehaviourRegistry::Register<ScreenHideListener>("ScreenHideListener");
    engine::StateBehaviourRegistry::Register<DeactivateOnAnimationStateComplete>("DeactivateOnAnimationStateComplete");
    RegisterSoundTypes();

    // The controls: the touch area first (every other control names it as its base), on top of
    // the UI's drawable base.
    if (engine::TypeRegistry::Instance().Find<engine::Graphic>() == nullptr) engine::Graphic::Reflect();
    VellicButton::RegisterType();
    ToggleButton::RegisterType();
    URLButton::RegisterType();
    ParentGateButton::RegisterType();
    ParentGateScreen::RegisterType();
    DialogScreen::RegisterType();
}

}  // namespace Vellicor
