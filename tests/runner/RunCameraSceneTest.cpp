// The run camera rig and the world dressing as the game scene authors them.
#include <cmath>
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

#include <algorithm>
#include <memory>
#include <vector>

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

// The world box around every drawn part of the runner (its character model and bottle).
engine::Bounds RunnerBounds(const engine::GameObject& runner) {
    std::vector<engine::MeshRenderer*> parts;
    runner.GetComponentsInChildren(parts);
    engine::Bounds box{engine::Vector3(1e9f), engine::Vector3(-1e9f)};
    for (const engine::MeshRenderer* part : parts) {
        if (!part->mesh()) continue;
        const engine::Bounds local = part->mesh()->bounds();
        const engine::Matrix4& toWorld = part->transform().localToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                                    (corner & 4) ? local.max.z : local.min.z);
            const engine::Vector3 world(toWorld * engine::Vector4(p, 1.0f));
            box.min = glm::min(box.min, world);
            box.max = glm::max(box.max, world);
        }
    }
    return box;
}

float DistanceToBox(const engine::Vector3& p, const engine::Bounds& box) {
    return glm::length(p - glm::clamp(p, box.min, box.max));
}

// The start glide swings round the runner: the lens stays clear of its body and the runner stays
// in the picture, and nothing on the track needs an answer before the run view is reached.
TEST_F(RunCameraSceneTest, StartGlideGoesRoundTheRunnerNotThroughIt) {
    ASSERT_NE(engine::SceneManager::LoadScene("CycleTest"), nullptr);
    engine.StepFrames(60, kFrame);
    auto* cam = engine::GameObject::FindObjectOfType<GameCameraAnimator>();
    auto* runner = InGameCharacter::Instance();
    GameManager* game = GameManager::Instance();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(game, nullptr);
    game->StartGame();
    engine::Camera* lens = engine::Camera::main();
    ASSERT_NE(lens, nullptr);
    constexpr float kClearance = 1.5f;  // well outside the near plane and the runner's shoulders
    constexpr float kAspect = 9.0f / 16.0f;
    int frames = 0;
    float closest = 1e9f;
    for (; frames < 240 && !cam->_isStarted; ++frames) {
        engine.Step(kFrame);
        const engine::Bounds body = RunnerBounds(runner->gameObject());
        ASSERT_LT(body.min.x, body.max.x) << "the runner has no model to frame";
        const engine::Vector3 eye = lens->transform().position();
        closest = std::min(closest, DistanceToBox(eye, body));
        ASSERT_GE(DistanceToBox(eye, body), kClearance) << "frame " << frames << ": the camera is at (" << eye.x
                                                        << ", " << eye.y << ", " << eye.z << ")";
        const engine::Vector3 seen = lens->WorldToViewportPoint(body.center(), kAspect);
        EXPECT_GT(seen.z, 0.0f) << "frame " << frames << ": the runner is behind the camera";
        EXPECT_TRUE(seen.x > 0.1f && seen.x < 0.9f && seen.y > 0.1f && seen.y < 0.9f)
            << "frame " << frames << ": the runner is out of the picture at (" << seen.x << ", " << seen.y << ")";
    }
    EXPECT_TRUE(cam->_isStarted) << "the glide never handed over to the follow";
    EXPECT_LE(frames * kFrame, 1.05f) << "a glide this long keeps the first metres of the run out of view";
    // Whatever the first segment holds in the runner's lane is at least a second of running away when the glide ends.
    std::vector<Blocker*> blockers;
    engine::GameObject::FindObjectsOfType(blockers);
    const float ahead = SegmentManager::Instance()->CurrentSpeed() * 1.0f;
    for (const Blocker* b : blockers) {
        const float dz = b->transform().position().z - runner->transform().position().z;
        // Only the runner's own lane asks for an answer; a piece beside it can be run past.
        const float dx = std::abs(b->transform().position().x - runner->transform().position().x);
        if (dz > -1.0f && dx < 1.0f) {
            EXPECT_GT(dz, ahead) << b->gameObject().name() << " is upon the runner as the run view starts";
        }
    }
}

}  // namespace
