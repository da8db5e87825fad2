#pragma once
// RunnerKinematics: the runner's per-step motion formulas (jump rise, fall, slam, lane lerp), shared
// by the runner itself and by the content check's passability proof so that both move alike.

class RunnerKinematics {
public:
    // One step of the rise toward `apex`: the same fraction of the remaining rise every step.
    static float JumpRise(float y, float apex, float dt);
    // One step of a fall under gravity; `yVelocity` is the downward speed and grows.
    static float Fall(float y, float& yVelocity, float gravityMultiplier, float dt);
    // One step of the slam's constant descent.
    static float Slam(float y, float dt);
    // One step of the lane lerp toward `laneX`; true when the lane is reached (x is then laneX).
    static bool LaneLerp(float& x, float laneX, float dt);
};
