// The run camera rig and the world dressing as the game scene authors them.
#include <gtest/gtest.h>

#include "framework/Framework.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameTypes.h"
#include "platform/app/Platform.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/input/InputModule.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UI.h"
#include "runner/Runner.h"
#include "track/Track.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RunCameraSceneTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameTypes(); }

    void TearDown() override { engine::Prefs::Reset(); }

    // The app's own start-up, headless, with the save in memory.
    engine::Platform platform;
    engine::Engine& engine = platform.engine();
};

TEST_F(RunCameraSceneTest, RigHandsOverToTheFollowAndTheLightTurns) {
    engine::LogCapture log;
    ASSERT_NE(engine::SceneManager::LoadScene("CycleTest"), nullptr);
    engine.Step(kFrame);
    for (const char* name : {"GameCameraAnimator", "CameraRig", "GameSceneLight", "SwitchToParty", "LightManager",
                             "WorldDistortionAnimator"}) {
        EXPECT_FALSE(log.Contains(name)) << name << " was reported while the scene loaded";
    }

    auto* cam = engine::GameObject::FindObjectOfType<GameCameraAnimator>();
    auto* light = engine::GameObject::FindObjectOfType<GameSceneLight>();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(light, nullptr);
    ASSERT_NE(cam->_followTarget.Get(), nullptr);
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_EQ(&engine::Camera::main()->transform().parent()->gameObject(), &cam->gameObject());

    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    game->StartGame();
    engine.StepFrames(120, kFrame);
    EXPECT_TRUE(cam->_isStarted) << "the StartGame clip ends with the event that calls DisableAnimator";
    const engine::Vector3 aim = cam->_followTarget->position() - cam->_runningOffset;
    EXPECT_LT(glm::length(cam->transform().position() - aim), 0.5f);
    const float turn = glm::degrees(2.0f * std::acos(std::min(
        1.0f, std::abs(glm::dot(light->transform().rotation(), engine::EulerDegrees(GameSceneLight::kRunEuler))))));
    EXPECT_LT(turn, 0.01f);
}

}  // namespace
