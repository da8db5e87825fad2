// The page's read-only view of the game for the browser tests: the run's status, the runner's lane
// and motion, whether the track is being set back after a tutorial crash, the wallet and best score, the app's pause, and where the Play button is. Called as
// Module.ccall("lanes_probe", "string"); it changes nothing.

#include "game_flow/GameManager.h"
#include "platform/input/AppLifecycle.h"
#include "platform/object/EnumTraits.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "profile/PlayerManager.h"
#include "runner/InGameCharacter.h"
#include "track/SegmentManager.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

nlohmann::json PlayButton() {
    engine::UISystem* ui = engine::UISystem::Instance();
    engine::Button* button = ui ? ui->TappableButtonCalling("OnPlayPressed") : nullptr;
    if (!button) return nullptr;
    const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    const auto point = rect ? ui->ScreenPointOf(*rect) : std::nullopt;
    if (!point) return nullptr;
    return {{"x", point->x}, {"y", point->y}};
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* lanes_probe() {
    static std::string text;
    nlohmann::json state = {{"appPaused", engine::AppLifecycle::paused()}, {"timeScale", engine::Time::timeScale()}};
    if (const GameManager* game = GameManager::Instance()) {
        state["status"] = engine::EnumName(game->currentGameStatus);
        state["score"] = game->Score();
    }
    if (const InGameCharacter* runner = InGameCharacter::Instance()) {
        state["lane"] = engine::EnumName(runner->targetPosition);
        state["motion"] = engine::EnumName(runner->CurrentMotion());
    }
    if (const SegmentManager* track = SegmentManager::Instance()) state["rewinding"] = track->IsRewinding();
    if (const PlayerManager* player = PlayerManager::Instance()) {
        state["coins"] = player->Coin();
        state["topScore"] = player->TopScore();
    }
    state["playButton"] = PlayButton();
    text = state.dump();
    return text.c_str();
}
