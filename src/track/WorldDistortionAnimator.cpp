/*
 * Swings an offset back and forth and hands it to the shaders as a global vector. Start publishes
 * the configured offset, so shaders have a value before the first run; Update then moves it while
 * a run is on and the tutorial isn't pending.
 */
#include "track/WorldDistortionAnimator.h"

#include "game_flow/GameManager.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Shader.h"
#include "profile/PlayerManager.h"

namespace {

bool IsBending() {
    const GameManager* game = GameManager::Instance();
    if (game == nullptr || game->currentGameStatus != GameStatus::running) return false;
    // Without a profile there is no tutorial to wait for.
    const PlayerManager* profile = PlayerManager::Instance();
    return profile == nullptr || profile->IsTutorialComplete;
}

}  // namespace

void WorldDistortionAnimator::Start() { Publish(); }

void WorldDistortionAnimator::Update() {
    if (!IsBending()) return;
    xoffset += engine::Time::deltaTime() * delta;
    // The sign test stops a second flip while still outside: 12.5 turns delta from 10 to -10, and
    // 12.3 on the next frame leaves it alone.
    if ((xoffset > kSwing && delta > 0.0f) || (xoffset < -kSwing && delta < 0.0f)) delta = -delta;
    Publish();
}

void WorldDistortionAnimator::Publish() const {
    engine::Shader::SetGlobalVector(kOffsetParameter, engine::Vector4(xoffset, 0.0f, 0.0f, 0.0f));
}

void WorldDistortionAnimator::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<WorldDistortionAnimator>()
        .Field("xoffset", &WorldDistortionAnimator::xoffset)
        .Field("delta", &WorldDistortionAnimator::delta);
}
