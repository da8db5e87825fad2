/*
 * A panel whose only action of its own is to hide itself when closed.
 */
#include "screens/MoreGamesScreen.h"

#include "platform/object/TypeRegistry.h"

void MoreGamesScreen::OnClosePressed() { Hide(); }

void MoreGamesScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<MoreGamesScreen, Vellicor::Screen>()
        .Method("OnClosePressed", &MoreGamesScreen::OnClosePressed);
}
