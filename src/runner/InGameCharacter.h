#pragma once
// InGameCharacter: the runner — its motion state machine over three lanes, the vertical motion
// (jump, fall, slam, flight) in the physics step, the animator parameters that show it, and what it
// does with the volumes it meets: obstacles, walls, tutorial volumes, deaths and run counters.

#include "challenges/ChallengeAttribute.h"
#include "framework/KVOValue.h"
#include "platform/animation/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/object/Component.h"
#include "platform/object/EventList.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"
#include "platform/object/RoutineFrameClaim.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "runner/CharacterMotion.h"
#include "runner/CharacterPosition.h"
#include "track/SegmentManager.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class Collider;
class Prefab;
}  // namespace engine

class Character;

class InGameCharacter : public engine::Component {
    LANES_COMPONENT(InGameCharacter)
public:
    using SoundList = std::vector<std::shared_ptr<engine::AudioClip>>;

    static constexpr float horizontalLerpSpeed = 11.0f;
    static constexpr float verticalLerpSpeed = 5.5f;
    static constexpr float normalJumpHeight = 2.68f;
    static constexpr float reducedJumpHeight = 1.34f;
    static constexpr float slamSpeed = 18.0f;
    // A floor this far above the body or more (floor - body >= 1) is a wall, not a step.
    static constexpr float riseHeight = -1.0f;
    static constexpr float gravity = -9.8f;
    static constexpr float lerpCompleteThreshold = 0.075f;
    static constexpr float slideDuration = 0.95f;
    static constexpr float floorProbeHeight = 5.0f;
    static constexpr float floorProbeLength = 20.0f;
    static constexpr std::string_view floorLayerName = "Platform";
    static constexpr float flightSmoothingSteps = 11.0f;
    static constexpr float sodaBottleHideDelay = 1.5f;
    static constexpr float dodgeDrift = 3.0f;
    static constexpr float dodgeDriftSeconds = 1.0f;
    static constexpr float boostScoreTextHeight = 3.0f;
    static constexpr float startRotateSeconds = 0.5f;

    // The scene's runner, looked up on first use; nullptr when the scene has none.
    static InGameCharacter* Instance();
    // The x of a lane.
    static float LaneX(CharacterPosition lane);

    // Configuration.
    float gravityMultiplier = 1.0f;
    engine::Ref<engine::Transform> _modelRoot;
    // NOTE: keep the floor marker out of the runner's hierarchy: while airborne it keeps its own height.
    engine::Ref<engine::Transform> _characterFloorPosition;
    engine::Ref<engine::GameObject> _sodaBottle;
    engine::Ref<engine::Animator> _sodaBottleAnimator;
    engine::EventList _onFlyingStart;
    engine::EventList _onFlyingStop;
    SoundList _jumpSfx;
    SoundList _crashSfx;
    SoundList _restartSfx;
    SoundList _changeLaneSfx;
    SoundList _changeLaneMidAirSfx;
    SoundList _slideSfx;
    SoundList _flyingStartSfx;
    SoundList _slamSfx;
    engine::Ref<SegmentManager> _segmentManager;
    bool _isInvincible = false;

    // Run-time state, readable by the other runner parts and tests.
    CharacterPosition targetPosition = CharacterPosition::middle;
    CharacterPosition currentPosition = CharacterPosition::middle;
    float jumpHeight = normalJumpHeight;
    float yVelocity = 0.0f;  // downward speed while falling (positive is down)
    engine::RoutineId slideRoutine = 0;

    CharacterMotion CurrentMotion() const { return _currentMotion; }
    bool IsSliding() const { return _currentMotion == CharacterMotion::sliding; }
    bool IsFlying() const {
        return _currentMotion == CharacterMotion::flying || _currentMotion == CharacterMotion::flyingfall;
    }
    float FloorHeight() const { return _floorHeight; }
    bool IsJumpQueued() const { return _isJumpQueued; }
    float TargetJumpHeight() const { return _targetJumpHeight; }
    engine::EventList& OnFlyingStart() { return _onFlyingStart; }
    engine::EventList& OnFlyingStop() { return _onFlyingStop; }
    engine::Animator* animator() const { return _animator.Get(); }

    // Parents the run's character model under the model root and takes its animator.
    void SetCharacterModel(engine::GameObject& model);
    void OnGameStart();
    void MoveLeft();
    void MoveRight();
    void Jump();
    void Slide();
    void Fly();
    // The segment now under the runner: a boost landing segment ends a flight.
    void OnSegmentChanged(Segment& segment);
    void EnterState(CharacterMotion targetMotion);

    // Hazards: the runner decides what a volume it meets is.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // The ordinary death: the run ends. `instantly` (the pause screen's restart) hides the runner.
    void Die(bool instantly);
    // The tutorial death: the track rewinds and the runner is revived after a second.
    void DieTutorial();
    void InitRunCounters();
    // Adds this frame's track travel to the counter of `attr`, passing whole units on.
    void IncrementRunCounter(ChallengeAttribute attr);
    void OnScoreDidChange(std::string_view key, engine::GameObject* source, const Vellicor::KVOValue& previous,
                          const Vellicor::KVOValue& value);
    float RunCounter(ChallengeAttribute attr) const { return _runCounters[static_cast<std::size_t>(attr)]; }

    InGameCharacter();
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The track's answers (its SegmentManager).
    bool TrackIsRewinding() const;
    float TrackSpeed() const;
    void ConnectToTrack();
    // A tutorial that no runner can pass is logged (once): it would loop for ever.
    void ReportImpassableTutorial(const Zone& zone) const;

    // Physics step parts.
    engine::Vector3 BodyPosition() const;
    void ProbeFloor(const engine::Vector3& p);
    void StepVertical(engine::Vector3& p, float dt);
    void StepOnFloor(engine::Vector3& p);
    void StepJumping(engine::Vector3& p, float dt);
    void StepFalling(engine::Vector3& p, float dt);
    void StepSlamming(engine::Vector3& p, float dt);
    void StepFlying(engine::Vector3& p, float dt);
    void StepLane(engine::Vector3& p, float dt);
    void UpdateFloorMarker();
    void CountRun();
    bool HandleBlocker(engine::GameObject& volume);
    void PayScoreVolume();
    void SpawnCrashEffect() const;

    // State machine parts.
    void LeaveState(CharacterMotion targetMotion);
    void EnterTarget(CharacterMotion targetMotion);
    void SlideCancel();
    engine::Routine SlideRoutine();
    void EndFlight();
    engine::Routine HideSodaBottleLater();
    void ChangeLane(int step, std::string_view trigger);

    // Effects, sounds and the animator (each silently skipped when its piece is missing).
    void SpawnEffect(const std::shared_ptr<engine::Prefab>& effect) const;
    void SpawnDodgeEffect() const;
    static void PlayRandom(const SoundList& sounds);
    void SetTrigger(std::string_view name) const;
    void ResetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value) const;
    void SetFloat(std::string_view name, float value) const;

    CharacterMotion _currentMotion = CharacterMotion::idle;
    engine::Vector3 _boostTakeoffVelocity{0.0f, 0.0f, 0.0f};
    bool _isJumpQueued = false;
    float _targetJumpHeight = 0.0f;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Rigidbody> _rigidBody;
    std::shared_ptr<const Character> _selectedCharacter;
    float _floorHeight = 0.0f;
    // Run-event accumulators, one per challenge attribute, and the trigger volumes handled in the
    // current physics step (both filled by the hazard handling).
    std::vector<float> _runCounters;
    std::vector<engine::Collider*> _handledColliders;
    engine::RoutineId _bottleRoutine = 0;
    // Room for the slide's and the bottle's routines, made as the runner is built.
    engine::RoutineFrameClaim _slideFrame;
    engine::RoutineFrameClaim _bottleFrame;
    bool _listening = false;
    bool _observingScore = false;
    engine::Connection _segmentChanged;

    static engine::Ref<InGameCharacter> _instance;
};
