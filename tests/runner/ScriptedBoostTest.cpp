// The tools' scripted boost in the real game scene, headless at a fixed frame delta: the runner
// takes off the set time into its run, once, through the game's own flight.

#include <gtest/gtest.h>

#include "game_flow/GameManager.h"
#include "game_flow/GameTypes.h"
#include "platform/app/Platform.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/Prefs.h"
#include "profile/PlayerManager.h"
#include "runner/Runner.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(ScriptedBoostTest, TheRunnerTakesOffOnceTheSetTimeIntoTheRun) {
    int takeOffs = 0;
    float runSecondsAtTakeOff = -1.0f;
    {
        engine::PlatformConfig config;
        config.seed = 3;
        engine::Platform platform(config);
        RegisterGameTypes();
        ASSERT_NE(engine::SceneManager::LoadScene("CycleTest"), nullptr);
        // Past the tutorial, whose rewinds and prompts would hold the run.
        if (PlayerManager* profile = PlayerManager::Instance()) profile->IsTutorialComplete = true;
        engine::GameObject* tools = engine::GameObject::Create("RunTools");
        engine::GameObject::DontDestroyOnLoad(tools);
        tools->AddComponent<Autopilot>()->seed = 3;
        tools->AddComponent<ScriptedBoost>()->afterSeconds = 2.0f;
        float runSeconds = 0.0f;
        bool wasFlying = false;
        for (int frame = 0; frame < 60 * 40 && takeOffs == 0; ++frame) {
            platform.engine().Step(kFrame);
            const GameManager* game = GameManager::Instance();
            if (game == nullptr || game->currentGameStatus != GameStatus::running) continue;
            runSeconds += kFrame;
            const InGameCharacter* runner = InGameCharacter::Instance();
            const bool flying = runner != nullptr && runner->CurrentMotion() == CharacterMotion::flying;
            if (flying && !wasFlying && takeOffs++ == 0) runSecondsAtTakeOff = runSeconds;
            wasFlying = flying;
        }
        // Later frames of the same run bring no second bottle.
        for (int frame = 0; frame < 60 * 3; ++frame) {
            platform.engine().Step(kFrame);
            const InGameCharacter* runner = InGameCharacter::Instance();
            const bool flying = runner != nullptr && runner->CurrentMotion() == CharacterMotion::flying;
            if (flying && !wasFlying) ++takeOffs;
            wasFlying = flying;
        }
    }
    engine::Prefs::Reset();
    ASSERT_EQ(takeOffs, 1) << "the runner should take off once in the run";
    EXPECT_NEAR(runSecondsAtTakeOff, 2.0f, 0.5f);
}

}  // namespace
