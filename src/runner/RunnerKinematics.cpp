/*
 * Advances the runner's height and lane position by one time step with stateless formulas; the
 * caller keeps position and fall speed between calls.
 */
#include "runner/RunnerKinematics.h"

#include "runner/InGameCharacter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

float RunnerKinematics::JumpRise(float y, float apex, float dt) {
    const float s = std::clamp(
        std::sin(InGameCharacter::verticalLerpSpeed * dt * std::numbers::pi_v<float> / 2.0f), 0.0f, 1.0f);
    return y + (apex - y) * s;
}

float RunnerKinematics::Fall(float y, float& yVelocity, float gravityMultiplier, float dt) {
    // The speed changes first, so this step already falls at the new speed.
    yVelocity += gravityMultiplier * -InGameCharacter::gravity * dt;
    return y - yVelocity * dt;
}

float RunnerKinematics::Slam(float y, float dt) { return y - InGameCharacter::slamSpeed * dt; }

bool RunnerKinematics::LaneLerp(float& x, float laneX, float dt) {
    // Capped at 1, so a long step cannot overshoot the lane.
    x += (laneX - x) * std::min(1.0f, InGameCharacter::horizontalLerpSpeed * dt);
    if (std::fabs(laneX - x) >= InGameCharacter::lerpCompleteThreshold) return false;
    x = laneX;
    return true;
}
