/*
 * Drives the camera rig through a run in answer to game events. The game start triggers the start
 * animation, and once DisableAnimator has been called LateUpdate follows the target. The flight
 * and dance floor handlers do not move the rig themselves: they tween _offset, which LateUpdate
 * reads for its aim. The follow works only while the game status is running; at the end of the run
 * tweens move the transform instead, ending in Hover.
 */
#include "runner/GameCameraAnimator.h"

#include "game_flow/EventManager.h"
#include "game_flow/Events.h"
#include "game_flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "runner/InGameCharacter.h"

#include <algorithm>
#include <array>
#include <string_view>

using engine::Vector3;

namespace {

using Handler = void (GameCameraAnimator::*)();

// Pairs an event with its handler, so that subscribing and unsubscribing walk the same table and
// cannot drift apart.
struct Subscription {
    std::string_view event;
    Handler handler;
};

const std::array<Subscription, 6> kSubscriptions{{
    {Events::GameStart, &GameCameraAnimator::OnGameStart},
    {Events::GameEnd, &GameCameraAnimator::OnGameEnd},
    {Events::StartFlying, &GameCameraAnimator::OnStartFlying},
    {Events::EndFlying, &GameCameraAnimator::OnEndFlying},
    {Events::DanceFloorEnter, &GameCameraAnimator::OnEnterDanceFloor},
    {Events::DanceFloorExit, &GameCameraAnimator::OnExitDanceFloor},
}};

// End-of-run shake of the camera itself (the rig punches).
constexpr float kPunchSeconds = 0.5f;
constexpr int kPunchVibrato = 1;
constexpr float kPunchElasticity = 1.0f;
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 0.25f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;

struct HoverStep {
    float pitch;
    float yaw;
    float seconds;
};
// Added to the current rotation one after the other; a last step of kHoverReturnSeconds turns back.
constexpr std::array<HoverStep, 7> kHoverSteps{{
    {0.0f, -0.32f, 1.8f},
    {-0.2f, 0.0f, 2.0f},
    {0.0f, 0.74f, 1.6f},
    {0.2f, 0.0f, 1.8f},
    {0.0f, -0.17f, 3.3f},
    {-0.1f, 0.32f, 2.2f},
    {-0.1f, -0.32f, 2.2f},
}};
// The seven steps do not cancel out: their pitches add up to -0.2 and their yaws to 0.25. Without
// this last leg a loop would not end where it began.
constexpr float kHoverReturnSeconds = 1.6f;


}  // namespace

void GameCameraAnimator::Awake() { _animator = GetComponent<engine::Animator>(); }

void GameCameraAnimator::Start() { Listen(true); }

void GameCameraAnimator::OnDestroy() { Listen(false); }

// The _listening flag makes repeated calls harmless: a second start does not subscribe twice, and
// a destroy without a Start removes nothing.
void GameCameraAnimator::Listen(bool on) {
    if (on == _listening) return;
    for (const Subscription& s : kSubscriptions) {
        // Bound afresh for both directions, so removal depends on two bindings of the same object
        // and method being equal.
        const EventHandler handler = EventHandler::Bind(this, s.handler);
        if (on) {
            EventManager::StartListening(s.event, handler);
        } else {
            EventManager::StopListening(s.event, handler);
        }
    }
    _listening = on;
}

void GameCameraAnimator::LateUpdate() {
    if (!_isStarted) return;
    const GameManager* game = GameManager::Instance();
    if (game == nullptr || game->currentGameStatus != GameStatus::running) return;
    const engine::Transform* target = _followTarget.Get();
    if (target == nullptr) return;
    const float dt = engine::Time::deltaTime();
    // The offset is subtracted, so its signs are reversed: with the flying offset (0, -3.5, 7) and
    // a target at (0, 1, 0) the aim is (0, 4.5, -7).
    const Vector3 aim = target->position() - _offset;
    // The smoothing time is a number of frames, not a speed: _followSpeed 2 at 60 frames per
    // second gives about 0.033 s, and a larger value makes the rig lag more. _velocity carries the
    // smoothing state from frame to frame.
    transform().SetPosition(engine::SmoothDamp(transform().position(), aim, _velocity, dt * _followSpeed, dt));
}

void GameCameraAnimator::OnGameStart() {
    // Set before the follow can begin, so that the first followed frame already aims with the
    // running framing.
    _offset = _runningOffset;
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("StartGame");
    } else {
        engine::Log::Warning("GameCameraAnimator on '{}' has no Animator: the start animation cannot play and the "
                             "camera will not follow. Add an Animator whose StartGame state calls DisableAnimator.",
                             gameObject().name());
    }
}

void GameCameraAnimator::DisableAnimator() {
    // The Animator goes off before the follow goes on, so that the two do not both drive the rig.
    if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(false);
    _isStarted = true;
}

// The tween reads _offset through the getter, so a blend starts from the framing of the moment,
// even halfway through another one. With overshoot it runs a little past the target and settles
// back.
void GameCameraAnimator::BlendOffset(const Vector3& to, float seconds, bool overshoot) {
    engine::Tween& tween = engine::Tweens::To<Vector3>([this] { return _offset; },
                                                       [this](const Vector3& v) { _offset = v; }, to, seconds)
                               .SetTarget(&gameObject());
    if (overshoot) tween.SetEase(engine::Ease::OutBack);
}

void GameCameraAnimator::OnStartFlying() { BlendOffset(kFlyingOffset, kFramingBlendSeconds, true); }
void GameCameraAnimator::OnEndFlying() { BlendOffset(_runningOffset, kFramingBlendSeconds, false); }
void GameCameraAnimator::OnEnterDanceFloor() { BlendOffset(_danceFloorOffset, kFramingBlendSeconds, true); }
void GameCameraAnimator::OnExitDanceFloor() { BlendOffset(_runningOffset, kDanceFloorExitSeconds, false); }

void GameCameraAnimator::OnGameEnd() {
    const InGameCharacter* runner = InGameCharacter::Instance();
    // The runner's x centres the close view on the lane of the fall; without a runner the rig's
    // own x stands in.
    const float x = runner != nullptr ? runner->transform().position().x : transform().position().x;
    engine::Tweens::PunchPosition(transform(), Vector3(0.0f, 0.0f, 1.0f), kPunchSeconds, kPunchVibrato,
                                  kPunchElasticity);
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Tweens::ShakePosition(cam->transform(), kShakeSeconds, kShakeStrength, kShakeVibrato,
                                      kShakeRandomness, true);
    }
    // An instant death (restart from the pause screen) hides the runner: no close view.
    if (runner == nullptr || !runner->gameObject().activeInHierarchy()) return;
    // NOTE: the floor height is taken now, at the moment of death, not when the move starts.
    const Vector3 closeView(x, runner->FloorHeight() + kCloseViewHeight, kCloseViewZ);
    // The one-second delay outlasts the half-second punch, so the two do not pull on the rig's
    // position together. Hover waits for the move to finish.
    engine::Tweens::Move(transform(), closeView, kCloseViewSeconds)
        .SetDelay(kCloseViewDelay)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([this] { Hover(); });
}

void GameCameraAnimator::Hover() {
    engine::Sequence& hover = engine::Tweens::Sequence();
    for (const HoverStep& step : kHoverSteps) {
        hover.Append(engine::Tweens::RotateBy(transform(), Vector3(step.pitch, step.yaw, 0.0f), step.seconds)
                         .SetEase(engine::Ease::InOutSine));
    }
    // The rotation is read here, while the sequence is being built and no step has turned the rig
    // yet, so this leg leads back to the rotation of the close view.
    hover.Append(engine::Tweens::RotateQuaternion(transform(), transform().rotation(), kHoverReturnSeconds)
                     .SetEase(engine::Ease::InOutSine));
    hover.SetLoops(-1, engine::LoopType::Restart).SetTarget(&gameObject());
}

// Publishes fields and methods under string names. The start animation reaches DisableAnimator
// from outside the code, so renaming an entry can break data that refers to it.
void GameCameraAnimator::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<GameCameraAnimator>()
        .Field("followTarget", &GameCameraAnimator::_followTarget)
        .Field("followSpeed", &GameCameraAnimator::_followSpeed)
        .Field("runningOffset", &GameCameraAnimator::_runningOffset)
        .Field("danceFloorOffset", &GameCameraAnimator::_danceFloorOffset)
        .Method("OnGameStart", &GameCameraAnimator::OnGameStart)
        .Method("OnGameEnd", &GameCameraAnimator::OnGameEnd)
        .Method("OnStartFlying", &GameCameraAnimator::OnStartFlying)
        .Method("OnEndFlying", &GameCameraAnimator::OnEndFlying)
        .Method("OnEnterDanceFloor", &GameCameraAnimator::OnEnterDanceFloor)
        .Method("OnExitDanceFloor", &GameCameraAnimator::OnExitDanceFloor)
        .Method("DisableAnimator", &GameCameraAnimator::DisableAnimator)
        .Method("Hover", &GameCameraAnimator::Hover);
}
