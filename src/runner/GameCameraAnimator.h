#pragma once
// GameCameraAnimator: the run camera rig — menu framing from its own animation, a smoothed follow
// of the runner during the run with framings blended for flights and the dance floor, and at the
// end of the run a punch, a shake, a close view of the fallen runner and an endless hover.

#include "platform/animation/Animator.h"
#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"

class GameCameraAnimator : public engine::Component {
    LANES_COMPONENT(GameCameraAnimator)
public:
    // Where the rig aims during a flight: 3.5 above and 7 behind the target.
    static inline const engine::Vector3 kFlyingOffset{0.0f, -3.5f, 7.0f};
    static constexpr float kFramingBlendSeconds = 1.5f;
    static constexpr float kDanceFloorExitSeconds = 0.5f;
    // The close view of the fallen runner.
    static constexpr float kCloseViewDelay = 1.0f;
    static constexpr float kCloseViewSeconds = 1.5f;
    static constexpr float kCloseViewHeight = 1.8f;
    static constexpr float kCloseViewZ = 0.84f;

    // Configuration.
    engine::Ref<engine::Transform> _followTarget;
    float _followSpeed = 1.0f;
    engine::Vector3 _runningOffset{0.0f, 0.0f, 0.0f};
    engine::Vector3 _danceFloorOffset{0.0f, 0.0f, 0.0f};

    // Run-time state.
    engine::Vector3 _offset{0.0f, 0.0f, 0.0f};
    engine::Vector3 _velocity{0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Animator> _animator;
    bool _isStarted = false;

    void OnGameStart();
    void OnGameEnd();
    void OnStartFlying();
    void OnEndFlying();
    void OnEnterDanceFloor();
    void OnExitDanceFloor();
    // Called by the start animation's last event: the rig follows from now on.
    void DisableAnimator();
    // The slow endless drift around the close view.
    void Hover();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void RegisterType();

private:
    void BlendOffset(const engine::Vector3& to, float seconds, bool overshoot);
    void Listen(bool on);

    bool _listening = false;
};
