#pragma once
// RunnerModel: the runner as the passability proof moves it — its collider, where it stands and its
// gravity, read from the game scene, and its motion, stepped with the runner's own constants and
// formulas (InGameCharacter, RunnerKinematics) at the physics step.

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "runner/CharacterMotion.h"
#include "track/SegmentGeometry.h"

#include <cstdint>
#include <optional>
#include <string>

class RunnerModel {
public:
    // The runner's collider and placement, as the game scene authors them.
    struct Body {
        engine::Vector3 center{0.0f};
        engine::Vector3 size{0.0f};
        float worldZ = 0.0f;
        float gravityMultiplier = 1.0f;
    };

    enum class Move : std::uint8_t { None, Left, Right, Jump, Slide };

    struct State {
        float x = 0.0f;
        float y = 0.0f;
        float yVelocity = 0.0f;
        float floor = 0.0f;
        float apex = 0.0f;
        std::int8_t lane = 1;    // the last lane reached
        std::int8_t target = 1;  // the lane moved to
        CharacterMotion motion = CharacterMotion::running;
        std::int16_t slideLeft = 0;  // physics steps the slide surely lasts
        bool reducedJump = false;
        bool inWall = false;
    };

    // What a step ended on; `piece` is the obstacle that killed.
    struct Contact {
        bool killed = false;
        const SegmentGeometry::Piece* piece = nullptr;
    };

    RunnerModel(const Body& body, float boostFlyHeight, float step);

    // The runner of a scene file's JSON: the object with InGameCharacter and its BoxCollider.
    static std::optional<Body> BodyFromScene(const nlohmann::json& scene, std::string& why);
    // The runner of the game scene (the first of the build list).
    static std::optional<Body> BodyOfGameScene(std::string& why);

    // Running on the ground, settled in `lane`.
    State Settled(int lane) const;
    // Falling from the boost flight height at the end of a flight, over `lane`.
    State Landing(int lane) const;

    // A swipe as the runner takes it; false when it would do nothing new (an outer lane, a jump in
    // the air), so the proof does not try it.
    bool Apply(State& state, Move move) const;
    // One physics step: the track has moved the runner from `zBefore` to `z` into the segment.
    void Step(State& state, const SegmentGeometry& geometry, float zBefore, float z) const;
    // The volumes the runner's collider touches at `z`, its front stretched by `reach` (the track's
    // travel in one step, so that no phase of the steps slips through a thin obstacle).
    Contact Touch(State& state, const SegmentGeometry& geometry, float z, float reach) const;
    // The slide timer, after the step.
    void EndOfStep(State& state) const;

    static float LaneX(int lane);
    bool Settled(const State& state) const;
    float StepSeconds() const { return _step; }
    const Body& body() const { return _body; }
    // How long a lane change takes from one lane to the next, in seconds.
    float LaneChangeSeconds() const;
    // How long a jump from the ground keeps the runner's feet above `height`, in seconds.
    float SecondsAbove(float height, bool reducedJump) const;
    float JumpHeight(bool reducedJump) const;

private:
    void ProbeFloor(State& state, const SegmentGeometry& geometry, float z, float vehiclesZ) const;
    void StepVertical(State& state) const;
    void StartSlide(State& state) const;
    bool Overlaps(const State& state, const SegmentGeometry::Box& box, float dz, float z, float reach) const;

    Body _body;
    float _boostFlyHeight = 0.0f;
    float _step = 0.0f;
    std::int16_t _slideSteps = 0;
};
