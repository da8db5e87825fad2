// The runners' animation as a player sees it: every character has the joints its clips pose, and
// driving the state machine through a whole run (start, lane changes, jumps, a slam, a slide, a
// flight, a crash and a revive) never snaps a joint from one pose to another between two frames.
#include <gtest/gtest.h>

#include "game_flow/GameTypes.h"
#include "platform/animation/Animator.h"
#include "platform/app/Platform.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/store/Prefs.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each engine step advances by this much, so the limit below is per frame: 20 degrees a frame is
// 1200 degrees a second.
constexpr float kFrame = 1.0f / 60.0f;
// A limb swinging at running pace turns about 5 degrees a frame; a pop is a jump of tens.
constexpr float kMaxDegreesPerFrame = 20.0f;

const char* const kCharacters[] = {"Pip", "Juniper", "Bramble", "Saffron", "Ottoline", "Zephyr"};
// Paths are looked up from the model's own transform. Their order is the index shared by joints,
// last and the joint name in the failure message.
const char* const kJoints[] = {"Rig", "Rig/Hips", "Rig/Hips/Torso", "Rig/Hips/Torso/Head",
                               "Rig/Hips/Torso/ArmL", "Rig/Hips/Torso/ArmR", "Rig/Hips/Torso/ArmL/ForearmL",
                               "Rig/Hips/Torso/ArmR/ForearmR", "Rig/Hips/LegL", "Rig/Hips/LegR",
                               "Rig/Hips/LegL/ShinL", "Rig/Hips/LegR/ShinR"};

// The dot product of two unit quaternions is the cosine of half the angle between them, so a turn
// of 20 degrees gives about 0.985. The absolute value is needed because q and -q are the same
// rotation. The cap at 1 keeps rounding from handing acos a value outside its range: the resulting
// NaN would fail the comparison with worstTurn and hide the joint.
float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class CharacterAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        engine.SetRenderingEnabled(true);  // headless, no one sees the joints and they are not posed
    }
    void TearDown() override { engine::Prefs::Reset(); }

    // engine is a reference into platform, so platform has to stay declared first.
    engine::Platform platform;
    engine::Engine& engine = platform.engine();
};

TEST_F(CharacterAnimationTest, ARunFromStartToCrashNeverPopsAJoint) {
    for (const char* name : kCharacters) {
        SCOPED_TRACE(name);
        // Each character gets its own capture, opened before the load so that loading and
        // instantiating fall within its lifetime.
        engine::LogCapture log;
        const auto prefab = engine::Resources::Load<engine::Prefab>(std::string("characters/") + name);
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* model = engine::Instantiate(prefab);
        ASSERT_NE(model, nullptr);
        auto* animator = model->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        std::vector<engine::Transform*> joints;
        for (const char* path : kJoints) {
            engine::Transform* joint = model->transform().Find(path);
            ASSERT_NE(joint, nullptr) << path;
            joints.push_back(joint);
        }
        animator->SetBool("Unlocked", true);
        std::vector<engine::Quaternion> last;
        std::string worst;
        float worstTurn = 0.0f;
        int frame = 0;
        // The cue runs before the first step, so that step is compared with the last pose before
        // the cue and the start of a transition is measured too. last, worstTurn and frame live
        // outside the lambda and carry over from one call to the next.
        const auto play = [&](float seconds, const std::function<void()>& cue) {
            if (cue) cue();
            for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f, ++frame) {
                engine.Step(kFrame);
                for (std::size_t j = 0; j < joints.size(); ++j) {
                    const engine::Quaternion now = joints[j]->localRotation();
                    // In the very first frame last is still being filled, one joint at a time, so
                    // nothing is compared. From the second frame on it holds a pose for every
                    // joint.
                    if (last.size() == joints.size()) {
                        const float turn = AngleBetween(last[j], now);
                        if (turn > worstTurn) {
                            worstTurn = turn;
                            worst = std::string(kJoints[j]) + " at frame " + std::to_string(frame);
                        }
                    }
                    if (last.size() < joints.size()) {
                        last.push_back(now);
                    } else {
                        last[j] = now;
                    }
                }
            }
        };
        play(1.0f, nullptr);
        play(0.5f, [&] { animator->SetBool("Selected", true); });
        play(1.0f, [&] { animator->SetTrigger("StartGame"); });
        play(0.4f, [&] { animator->SetTrigger("Left"); });
        play(0.4f, [&] { animator->SetTrigger("Right"); });
        // All parameters of a cue are set before the next step, so the state machine meets the
        // trigger together with the bool and the blend that belong to it.
        play(0.3f, [&] {
            animator->SetBool("IsMidAir", true);
            animator->SetFloat("JumpBlend", 3.0f);
            animator->SetTrigger("Jump");
        });
        play(0.2f, [&] { animator->SetTrigger("Fall"); });  // the slam's dive
        play(0.6f, [&] {
            animator->SetBool("IsMidAir", false);
            animator->SetBool("IsSliding", true);
            animator->SetTrigger("Slide");
        });
        play(0.5f, [&] { animator->SetBool("IsSliding", false); });
        play(1.5f, [&] {
            animator->SetBool("IsMidAir", true);
            animator->SetBool("IsFlying", true);
            animator->SetTrigger("Fly");
        });
        play(0.6f, [&] {
            animator->SetBool("IsFlying", false);
            animator->SetTrigger("Fall");
        });
        play(0.5f, [&] {
            animator->SetBool("IsMidAir", false);
            animator->SetTrigger("Land");
        });
        play(2.0f, [&] {
            animator->SetBool("Dead", true);
            animator->SetTrigger("Die");
        });
        play(1.0f, [&] {
            animator->SetBool("Dead", false);
            animator->SetTrigger("Revive");
        });
        EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Run")) << "a revive runs again";
        EXPECT_LE(worstTurn, kMaxDegreesPerFrame) << "the worst snap was " << worst;
        // Any captured message containing this word fails the check, whatever it is about.
        EXPECT_FALSE(log.Contains("clip")) << "a clip names a joint the model does not have";
        // joints still points into the model, so it must not be used after this; the next
        // character builds its own list.
        engine::Object::Destroy(model);
        engine.Step(kFrame);
    }
}

}  // namespace
