/*
 * Runs the player's character as a state machine over its motion. FixedUpdate probes the floor,
 * moves the body up or down by the current motion and sideways towards targetPosition; the inputs
 * only choose a lane, change the motion or queue a jump. Changes go through EnterState, which sets
 * animator, sounds and effects, except that SlideCancel returns to running directly. Trigger
 * volumes lead to deaths, pickups, scores and challenges, and Update turns the distance run into
 * challenge counts. _floorHeight, _currentMotion and the two lane positions are what these paths
 * share.
 */
#include "runner/InGameCharacter.h"

#include "challenges/ChallengeAttribute.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeTrigger.h"
#include "framework/SoundManager.h"
#include "game_flow/EventManager.h"
#include "game_flow/Events.h"
#include "game_flow/GameConstants.h"
#include "game_flow/GameManager.h"
#include "pickups/Collectable.h"
#include "pickups/CollectableMagnet.h"
#include "pickups/ScoreTrigger.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SaturatingMath.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Time.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Prefab.h"
#include "platform/tween/Tweens.h"
#include "util/EffectPool.h"
#include "profile/Character.h"
#include "profile/PlayerManager.h"
#include "runner/Blocker.h"
#include "runner/RunnerKinematics.h"
#include "runner/TutorialHint.h"
#include "runner/TutorialTrigger.h"
#include "runner/WallCollider.h"
#include "track/TrackPassability.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

engine::Ref<InGameCharacter> InGameCharacter::_instance;

namespace {

// The counters are indexed by the attribute's value, so an attribute numbered above ComingSoon
// would index past the end.
constexpr int kRunCounterCount = static_cast<int>(ChallengeAttribute::ComingSoon) + 1;
// Room set aside so that trigger entries do not allocate during a run; it is not a limit.
constexpr std::size_t kHandledCollidersReserve = 16;
constexpr std::string_view kDanceFloorTag = "DanceFloorEnter";
const Vector3 kCrashEffectOffset(0.0f, 0.8f, 0.6f);
constexpr float kDropSeconds = 0.5f;
constexpr float kReviveSeconds = 1.0f;

void CountChallenge(ChallengeAttribute attr, int32_t amount) {
    if (ChallengeManager* challenges = ChallengeManager::Instance()) {
        challenges->IncrementChallengeAttribute(attr, amount);
    }
}


bool IsTutorialComplete() {
    // Without a profile there is no tutorial to run.
    const PlayerManager* profile = PlayerManager::Instance();
    return profile == nullptr || profile->IsTutorialComplete;
}

// Slamming is not in the list, so a lane change during a slam plays the ground sound.
bool IsMidAirForLaneSound(CharacterMotion motion) {
    return motion == CharacterMotion::jumping || motion == CharacterMotion::falling ||
           motion == CharacterMotion::flying || motion == CharacterMotion::flyingfall;
}

// The bursts a run plays most rest ready in the effect pool before it starts.
void PrewarmEffects(const Character& character) {
    // As many as the pilot's runs show at once; a run that shows more restarts its oldest copy
    // (none is built in a running frame), and the next scene keeps what it showed.
    EffectPool::Prewarm(character.DodgeEffect(), 12);
    EffectPool::Prewarm(character.LandEffect(), 2);
    EffectPool::Prewarm(character.SlamEffect(), 2);
    EffectPool::Prewarm(character.CrashEffect(), 1);
}

// Each magnet's aura material, made before the magnet first shows (the soda bottle's, at take-off).
void PrepareAuras(engine::Transform& t) {
    if (CollectableMagnet* magnet = t.gameObject().GetComponent<CollectableMagnet>()) magnet->PrepareAura();
    // Goes down the whole subtree, because a magnet may sit on any descendant.
    for (int i = 0; i < t.childCount(); ++i) PrepareAuras(*t.GetChild(i));
}

void EnableMagnets(engine::Transform& t) {
    if (CollectableMagnet* magnet = t.gameObject().GetComponent<CollectableMagnet>()) magnet->SetEnabled(true);
    for (int i = 0; i < t.childCount(); ++i) EnableMagnets(*t.GetChild(i));
}

}  // namespace

// Searches the scene when no live runner is cached, which covers callers that come before Awake.
// The result can still be null.
InGameCharacter* InGameCharacter::Instance() {
    if (InGameCharacter* live = _instance.Get()) return live;
    _instance = engine::GameObject::FindObjectOfType<InGameCharacter>();
    return _instance.Get();
}

float InGameCharacter::LaneX(CharacterPosition lane) {
    switch (lane) {
        case CharacterPosition::left: return -2.0f;
        case CharacterPosition::middle: return 0.0f;
        case CharacterPosition::right: return 2.0f;
    }
    // Reached only by a value outside the enum, which is treated as the middle lane.
    return 0.0f;
}

// --- lifecycle -------------------------------------------------------------------------------

InGameCharacter::InGameCharacter()
    : _slideFrame(engine::RoutineFrameClaim::For([this] { return SlideRoutine(); })),
      _bottleFrame(engine::RoutineFrameClaim::For([this] { return HideSodaBottleLater(); })) {}

void InGameCharacter::Awake() {
    // The first runner to wake keeps the role; a second one does not replace a live instance.
    if (_instance.Get() == nullptr) _instance = this;
    InitRunCounters();
    _handledColliders.reserve(kHandledCollidersReserve);
    _rigidBody = GetComponent<engine::Rigidbody>();
}

void InGameCharacter::Start() {
    EventManager::StartListening(Events::GameStart, EventHandler::Bind(this, &InGameCharacter::OnGameStart));
    _listening = true;
    ConnectToTrack();
    if (engine::GameObject* bottle = _sodaBottle.Get()) PrepareAuras(bottle->transform());
    // Bound now, not at the take-off in a run.
    if (engine::Animator* bottle = _sodaBottleAnimator.Get()) bottle->Prepare();
    if (GameManager* game = GameManager::Instance()) {
        // Initial asks for a call at registration as well; OnScoreDidChange ignores it unless a
        // run is under way.
        game->AddObserver("Score", Vellicor::KeyValueChange::Bind(this, &InGameCharacter::OnScoreDidChange),
                          Vellicor::KeyValueObservingOptions::Initial);
        _observingScore = true;
    }
}

// Undoes only what Start has done, as the two flags tell, so a runner destroyed before its Start
// removes nothing. The game manager may be gone by then, hence the second check.
void InGameCharacter::OnDestroy() {
    if (_listening) {
        EventManager::StopListening(Events::GameStart, EventHandler::Bind(this, &InGameCharacter::OnGameStart));
    }
    if (_observingScore) {
        if (GameManager* game = GameManager::Instance()) {
            game->RemoveObserver(Vellicor::KeyValueChange::Bind(this, &InGameCharacter::OnScoreDidChange));
        }
    }
    // A duplicate runner being destroyed must not clear the instance of the live one.
    if (_instance.Get() == this) _instance = nullptr;
}

void InGameCharacter::SetCharacterModel(engine::GameObject& model) {
    model.transform().SetParent(_modelRoot.Get(), false);
    _selectedCharacter = nullptr;
    if (const PlayerManager* profile = PlayerManager::Instance()) {
        const Character* selected = &profile->SelectedCharacter();
        for (const auto& character : profile->CharacterData()) {
            // The profile hands out the selection as a plain reference, so the loop looks for the
            // shared pointer to the same object. Holding that keeps the character alive as long as
            // the runner uses it.
            if (character.get() == selected) _selectedCharacter = character;
        }
    }
    if (const Character* character = _selectedCharacter.get()) PrewarmEffects(*character);
    // The Animator belongs to the model, so it is looked up again for each new model; the old one
    // would no longer be the one on show.
    _animator = model.GetComponentInChildren<engine::Animator>(true);
    // The auras are prepared before the magnets are enabled, so that none is switched on without
    // its material.
    PrepareAuras(model.transform());
    EnableMagnets(model.transform());
}

void InGameCharacter::OnGameStart() {
    // The quaternion takes w first, so this is the identity: the runner turns from its menu pose
    // to no rotation at all.
    engine::Tweens::RotateQuaternion(transform(), engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), startRotateSeconds);
    EnterState(CharacterMotion::running);
    SetTrigger("StartGame");
}

// --- the track --------------------------------------------------------------------------------

bool InGameCharacter::TrackIsRewinding() const {
    const SegmentManager* track = _segmentManager.Get();
    return track != nullptr && track->IsRewinding();
}

float InGameCharacter::TrackSpeed() const {
    const SegmentManager* track = _segmentManager.Get();
    // Without a track the speed is 0, as for a track standing still.
    return track != nullptr ? track->CurrentSpeed() : 0.0f;
}

void InGameCharacter::ConnectToTrack() {
    SegmentManager* track = _segmentManager.Get();
    if (track == nullptr) {
        engine::Log::Warning("InGameCharacter '{}' has no segmentManager; set it in the scene so flights can land",
                             name());
        return;
    }
    // The callback captures this, so the connection must not outlive the runner.
    _segmentChanged = track->CurrentSegmentDidChange.Connect([this](Segment& segment) { OnSegmentChanged(segment); });
}

void InGameCharacter::OnSegmentChanged(Segment& segment) {
    // The flight ends by place, not by time: the runner drops when a landing segment becomes the
    // current one.
    if (_currentMotion == CharacterMotion::flying && segment.IsBoostLandingSegment()) EndFlight();
    const SegmentManager* track = _segmentManager.Get();
    const Zone* zone = segment.GetZone().get();
    if (!IsTutorialComplete() && track != nullptr && zone != nullptr && zone == track->TutorialZone()) {
        ReportImpassableTutorial(*zone);
    }
}

void InGameCharacter::ReportImpassableTutorial(const Zone& zone) const {
    const engine::BoxCollider* box = GetComponent<engine::BoxCollider>();
    if (box == nullptr) return;
    // The check gets the runner's own box, depth and gravity, so it judges the track for the body
    // that will run it.
    const RunnerModel::Body body{box->center(), box->size(), transform().position().z, gravityMultiplier};
    TrackPassability::ReportImpassableTutorial(zone, body);
}

// --- physics step -----------------------------------------------------------------------------

Vector3 InGameCharacter::BodyPosition() const { return transform().position(); }

// The order matters: the floor is probed first because the vertical step compares against
// _floorHeight. Each step edits the local p, and the body is moved once at the end, so a step sees
// the result of the one before it.
void InGameCharacter::FixedUpdate() {
    // While dead the body belongs to the drop tween of Die or DieTutorial; stepping it here would
    // fight that.
    if (_currentMotion == CharacterMotion::dead) return;
    const float dt = engine::Time::deltaTime();
    Vector3 p = BodyPosition();
    ProbeFloor(p);
    // Forgotten at each step, so the duplicate check in OnTriggerEnter covers entries between two
    // steps. A volume met again later, after a rewind for instance, counts anew.
    _handledColliders.clear();
    StepVertical(p, dt);
    StepLane(p, dt);
    if (engine::Rigidbody* body = _rigidBody.Get()) {
        body->MovePosition(p);
    } else {
        transform().SetPosition(p);
    }
}

void InGameCharacter::ProbeFloor(const Vector3& p) {
    const int layer = engine::LayerMask::NameToLayer(floorLayerName);
    // A negative layer cannot be shifted into a mask, so the probe gives up and _floorHeight keeps
    // its last value. The error is logged once, not at each step.
    if (layer < 0) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            engine::Log::Error("InGameCharacter '{}': no layer named \"{}\" for the floor probe; name layer 8 "
                               "\"{}\" in ProjectSettings.json",
                               name(), floorLayerName, floorLayerName);
        }
        return;
    }
    engine::RaycastHit hit;
    // The ray starts at a fixed height instead of at the body, so it also finds a floor that lies
    // above the runner's feet.
    const Vector3 origin(p.x, floorProbeHeight, p.z);
    if (engine::Physics::Raycast(origin, Vector3(0.0f, -1.0f, 0.0f), floorProbeLength, 1u << layer, hit,
                                 engine::QueryTriggerInteraction::Collide)) {
        // A miss changes nothing: over a gap the last floor height found still holds.
        _floorHeight = hit.point.y;
    }
}

void InGameCharacter::StepVertical(Vector3& p, float dt) {
    switch (_currentMotion) {
        case CharacterMotion::running:
        case CharacterMotion::sliding: StepOnFloor(p); break;
        case CharacterMotion::jumping: StepJumping(p, dt); break;
        case CharacterMotion::falling:
        case CharacterMotion::flyingfall: StepFalling(p, dt); break;
        case CharacterMotion::slamming: StepSlamming(p, dt); break;
        case CharacterMotion::flying: StepFlying(p, dt); break;
        case CharacterMotion::idle:
        case CharacterMotion::dead: break;
    }
}

void InGameCharacter::StepOnFloor(Vector3& p) {
    // How far the body is above the floor, negative when the floor has risen above it. Beyond
    // lerpCompleteThreshold the runner starts to fall; above riseHeight it is set onto the floor,
    // which carries it over slopes and small steps. At or below riseHeight the step is too high to
    // climb, so the height stays and a lane change under way is turned back.
    const float d = p.y - _floorHeight;
    if (d > lerpCompleteThreshold) {
        EnterState(CharacterMotion::falling);
    } else if (d > riseHeight) {
        p.y = _floorHeight;
    } else if (currentPosition != targetPosition) {
        // The lane ahead is a wall: go back to the lane we came from.
        targetPosition = currentPosition;
    }
}

void InGameCharacter::StepJumping(Vector3& p, float dt) {
    p.y = RunnerKinematics::JumpRise(p.y, _targetJumpHeight, dt);
    // Coming within the threshold of the target counts as the top of the jump; from there
    // StepFalling takes over at the next step.
    if (_targetJumpHeight - p.y < lerpCompleteThreshold) EnterState(CharacterMotion::falling);
}

void InGameCharacter::StepFalling(Vector3& p, float dt) {
    if (p.y - _floorHeight >= lerpCompleteThreshold) {
        p.y = RunnerKinematics::Fall(p.y, yVelocity, gravityMultiplier, dt);
    } else {
        // The body may be slightly above or below the floor by now, so it is put exactly on it
        // before running resumes.
        p.y = _floorHeight;
        EnterState(CharacterMotion::running);
    }
}

void InGameCharacter::StepSlamming(Vector3& p, float dt) {
    if (p.y - _floorHeight >= lerpCompleteThreshold) {
        p.y = RunnerKinematics::Slam(p.y, dt);
    } else {
        p.y = _floorHeight;
        PlayRandom(_slamSfx);
        // The motion is still slamming here, so Slide starts the slide routine instead of another
        // slam, and EnterTarget can tell that the slide came from a slam and play its effect.
        Slide();
    }
}

void InGameCharacter::StepFlying(Vector3& p, float dt) {
    // The target repeats the body's own x and z, so only the height is smoothed and StepLane stays
    // in charge of the lane.
    const Vector3 target(p.x, GameConstants::Instance().BoostFlyHeight(), p.z);
    // The smoothing time is given in steps: 10 steps of 0.02 s would make 0.2 s.
    p = engine::SmoothDamp(p, target, _boostTakeoffVelocity, flightSmoothingSteps * dt, dt);
}

void InGameCharacter::StepLane(Vector3& p, float dt) {
    // currentPosition changes only on arrival. Until then it differs from targetPosition, which is
    // how a wall knows the lane to send the runner back to.
    if (RunnerKinematics::LaneLerp(p.x, LaneX(targetPosition), dt)) currentPosition = targetPosition;
}

// --- frame update -----------------------------------------------------------------------------

void InGameCharacter::Update() {
    if (_currentMotion != CharacterMotion::dead) UpdateFloorMarker();
    CountRun();
    if (_currentMotion == CharacterMotion::running || _currentMotion == CharacterMotion::sliding) {
        SetFloat("RunSpeed", TrackSpeed());
        // A jump swiped in the air waits in _isJumpQueued and is made at the first Update back on
        // the floor.
        if (_isJumpQueued) Jump();
    }
}

void InGameCharacter::UpdateFloorMarker() {
    engine::Transform* marker = _characterFloorPosition.Get();
    if (marker == nullptr) return;
    const Vector3 body = BodyPosition();
    const bool airborne = _currentMotion == CharacterMotion::jumping || _currentMotion == CharacterMotion::falling;
    // The marker follows x and z, but during a jump or fall it keeps its old height and so stays
    // on the ground the runner left.
    marker->SetPosition(Vector3(body.x, airborne ? marker->position().y : body.y, body.z));
}

// --- inputs -----------------------------------------------------------------------------------

void InGameCharacter::MoveLeft() { ChangeLane(-1, "Left"); }

void InGameCharacter::MoveRight() { ChangeLane(1, "Right"); }

void InGameCharacter::ChangeLane(int step, std::string_view trigger) {
    if (TrackIsRewinding()) return;
    // Ends a slide first, so a lane change stands the runner up again.
    SlideCancel();
    SetTrigger(trigger);
    SetFloat("JumpBlend", 0.0f);
    _isJumpQueued = false;
    SpawnDodgeEffect();
    // NOTE: from the target, not the current lane, so a second swipe mid-change crosses two lanes.
    const int lane = std::clamp(static_cast<int>(targetPosition) + step, static_cast<int>(CharacterPosition::left),
                                static_cast<int>(CharacterPosition::right));
    // At the edge the clamp leaves the target alone: right is 2, and 2 + 1 comes back as 2. The
    // animation, effect and sound play all the same.
    targetPosition = static_cast<CharacterPosition>(lane);
    PlayRandom(IsMidAirForLaneSound(_currentMotion) ? _changeLaneMidAirSfx : _changeLaneSfx);
}

void InGameCharacter::Jump() {
    if (TrackIsRewinding()) return;
    if (_currentMotion != CharacterMotion::running && _currentMotion != CharacterMotion::sliding) {
        _isJumpQueued = true;
        return;
    }
    EnterState(CharacterMotion::jumping);
    // Measured from the floor at take-off: a jumpHeight of 1.5 from a deck at 2 aims for 3.5. A
    // dance floor may have lowered jumpHeight, so it is read at each jump.
    _targetJumpHeight = jumpHeight + _floorHeight;
    CountChallenge(ChallengeAttribute::Jump, 1);
    PlayRandom(_jumpSfx);
}

void InGameCharacter::Slide() {
    if (TrackIsRewinding()) return;
    switch (_currentMotion) {
        case CharacterMotion::running:
        case CharacterMotion::sliding:
        case CharacterMotion::slamming:
            // Stops a slide still running, so that its old timer cannot cut the new slide short; a
            // second swipe thus gives the full duration again.
            SlideCancel();
            slideRoutine = StartRoutine(SlideRoutine());
            PlayRandom(_slideSfx);
            break;
        case CharacterMotion::jumping:
        case CharacterMotion::falling:
        // In the air a slide becomes a slam, which turns into a slide when it reaches the floor.
        case CharacterMotion::flyingfall: EnterState(CharacterMotion::slamming); break;
        case CharacterMotion::idle:
        case CharacterMotion::flying:
        case CharacterMotion::dead: break;
    }
}

engine::Routine InGameCharacter::SlideRoutine() {
    EnterState(CharacterMotion::sliding);
    co_await engine::WaitForSeconds(slideDuration);
    // NOTE: forget the handle first: leaving the slide stops the slide routine, which is this one.
    slideRoutine = 0;
    EnterState(CharacterMotion::running);
    SetBool("IsSliding", false);
}

// Clears the animator's slide parameters even when no slide is on, so that a trigger not yet used
// cannot start one later.
void InGameCharacter::SlideCancel() {
    ResetTrigger("Slide");
    SetBool("IsSliding", false);
    if (_currentMotion != CharacterMotion::sliding) return;
    if (slideRoutine != 0) StopRoutine(slideRoutine);
    slideRoutine = 0;
    // Written directly, not through EnterState: that calls back here through LeaveState while the
    // motion is still sliding and would never end.
    _currentMotion = CharacterMotion::running;
}

// --- flight -----------------------------------------------------------------------------------

void InGameCharacter::Fly() {
    EnterState(CharacterMotion::flying);
    // Speed left over from the last take-off would distort the start of this one's smoothing.
    _boostTakeoffVelocity = Vector3(0.0f);
    if (engine::Animator* bottle = _sodaBottleAnimator.Get()) {
        // EnterState has made the bottle active by now. Its Animator was switched off after the
        // last flight and stopped in the drop, so it is enabled and started over.
        bottle->SetEnabled(true);
        bottle->Restart();
    }
    if (GameManager* game = GameManager::Instance()) {
        game->IncrementScoreWithStinger(GameConstants::Instance().BoostScoreBonus(),
                                        BodyPosition() + Vector3(0.0f, boostScoreTextHeight, 0.0f));
    }
    EventManager::TriggerEvent(Events::StartFlying);
}

void InGameCharacter::EndFlight() {
    EnterState(CharacterMotion::flyingfall);
    // Keeps a single hide pending, so an older timer cannot hide the bottle early.
    if (_bottleRoutine != 0) StopRoutine(_bottleRoutine);
    _bottleRoutine = StartRoutine(HideSodaBottleLater());
    EventManager::TriggerEvent(Events::EndFlying);
}

engine::Routine InGameCharacter::HideSodaBottleLater() {
    // The wait leaves the bottle visible while its drop plays.
    co_await engine::WaitForSeconds(sodaBottleHideDelay);
    _bottleRoutine = 0;
    if (engine::GameObject* bottle = _sodaBottle.Get()) bottle->SetActive(false);
    if (engine::Animator* animator = _sodaBottleAnimator.Get()) animator->SetEnabled(false);
}

// --- the state machine ------------------------------------------------------------------------

void InGameCharacter::EnterState(CharacterMotion targetMotion) {
    // LeaveState and EnterTarget both look at _currentMotion to learn where the runner comes from,
    // so it is written last. Leaving a slide already turns it into running on the way.
    LeaveState(targetMotion);
    EnterTarget(targetMotion);
    _currentMotion = targetMotion;
}

void InGameCharacter::LeaveState(CharacterMotion targetMotion) {
    if (_currentMotion == CharacterMotion::sliding) {
        SetBool("IsSliding", false);
        // Going from slide to slide keeps the routine, since that is the one that times the slide.
        if (targetMotion != CharacterMotion::sliding) SlideCancel();
        return;
    }
    SlideCancel();
    if (_currentMotion == CharacterMotion::flying) {
        // Tells listeners whenever a flight ends, whichever motion follows.
        _onFlyingStop.Invoke();
    } else if (_currentMotion == CharacterMotion::dead && targetMotion == CharacterMotion::running) {
        SetTrigger("Revive");
        SetBool("Dead", false);
        // A fall trigger left from before the death would otherwise play after the revival.
        ResetTrigger("Fall");
    }
}

void InGameCharacter::EnterTarget(CharacterMotion targetMotion) {
    const Character* character = _selectedCharacter.get();
    switch (targetMotion) {
        case CharacterMotion::running:
            // Only a landing from the air gets the effect; the end of a slide or a revival enters
            // running without it. A slam lands through the sliding case below.
            if (_currentMotion == CharacterMotion::jumping || _currentMotion == CharacterMotion::falling ||
                _currentMotion == CharacterMotion::flyingfall) {
                if (character != nullptr) SpawnEffect(character->LandEffect());
                SetTrigger("Land");
            }
            SetBool("IsMidAir", false);
            break;
        case CharacterMotion::sliding:
            if (_currentMotion == CharacterMotion::slamming) {
                if (character != nullptr) SpawnEffect(character->SlamEffect());
                ResetTrigger("Fall");
            }
            SetTrigger("Slide");
            SetBool("IsSliding", true);
            SetBool("IsMidAir", false);
            // A slide drops a waiting jump; otherwise Update would jump out of the slide at once.
            _isJumpQueued = false;
            break;
        case CharacterMotion::jumping:
            SetBool("IsMidAir", true);
            SetFloat("JumpBlend", static_cast<float>(engine::Random::Range(0, 4)));
            SetTrigger("Jump");
            _isJumpQueued = false;
            break;
        case CharacterMotion::slamming:
            SetBool("IsMidAir", true);
            SetFloat("JumpBlend", 0.0f);
            SetTrigger("Fall");
            break;
        case CharacterMotion::flying:
            PlayRandom(_flyingStartSfx);
            _onFlyingStart.Invoke();
            // A landing trigger not yet used would break into the flight animation.
            ResetTrigger("Land");
            SetTrigger("Fly");
            SetBool("IsFlying", true);
            SetBool("IsMidAir", true);
            // A bottle still waiting to hide from the last flight stays for this one.
            if (_bottleRoutine != 0) StopRoutine(_bottleRoutine);
            _bottleRoutine = 0;
            if (engine::GameObject* bottle = _sodaBottle.Get()) {
                bottle->SetActive(true);
                // Put back at each take-off, wherever the last flight left it.
                bottle->transform().SetLocalPosition(Vector3(0.0f, -0.9f, 0.0f));
            }
            break;
        case CharacterMotion::flyingfall:
            // The bottle drops only after a flight; the rest of this case is shared with an
            // ordinary fall.
            if (engine::Animator* bottle = _sodaBottleAnimator.Get()) bottle->SetTrigger("Drop");
            SetBool("IsFlying", false);
            [[fallthrough]];
        case CharacterMotion::falling:
            SetBool("IsMidAir", true);
            SetTrigger("Fall");
            // Each fall starts from rest, so the speed of the last one does not carry over.
            yVelocity = 0.0f;
            break;
        case CharacterMotion::dead:
            // A tutorial death uses the fixed blend value 2, while other deaths draw theirs at
            // random.
            SetFloat("DeathBlend", IsTutorialComplete() ? static_cast<float>(engine::Random::Range(0, 2)) : 2.0f);
            SetTrigger("Die");
            SetBool("Dead", true);
            _isJumpQueued = false;
            break;
        case CharacterMotion::idle: break;
    }
}

// --- effects, sounds, animator ----------------------------------------------------------------

void InGameCharacter::SpawnEffect(const std::shared_ptr<engine::Prefab>& effect) const {
    EffectPool::Spawn(effect.get(), BodyPosition());
}

void InGameCharacter::SpawnDodgeEffect() const {
    const Character* character = _selectedCharacter.get();
    if (character == nullptr) return;
    const std::shared_ptr<engine::Prefab> effect = character->DodgeEffect();
    if (!effect) return;
    engine::GameObject* clone = EffectPool::Spawn(effect.get(), BodyPosition());
    if (clone != nullptr) {
        // The runner keeps its z while the track passes, so the burst is moved backwards to look
        // left behind.
        engine::Tweens::MoveBy(clone->transform(), Vector3(0.0f, 0.0f, -dodgeDrift), dodgeDriftSeconds);
    }
}

void InGameCharacter::PlayRandom(const SoundList& sounds) {
    if (Vellicor::SoundManager* sound = Vellicor::SoundManager::Instance()) sound->PlayRandom(sounds);
}

// This and the three wrappers below do nothing until a model has brought an Animator, so the
// motions work without one.
void InGameCharacter::SetTrigger(std::string_view name) const {
    if (engine::Animator* a = _animator.Get()) a->SetTrigger(name);
}

void InGameCharacter::ResetTrigger(std::string_view name) const {
    if (engine::Animator* a = _animator.Get()) a->ResetTrigger(name);
}

void InGameCharacter::SetBool(std::string_view name, bool value) const {
    if (engine::Animator* a = _animator.Get()) a->SetBool(name, value);
}

void InGameCharacter::SetFloat(std::string_view name, float value) const {
    if (engine::Animator* a = _animator.Get()) a->SetFloat(name, value);
}

// --- hazards ----------------------------------------------------------------------------------

void InGameCharacter::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& volume = other.gameObject();
    // Handled before the check for death, here and in OnTriggerExit, so that a runner who dies on
    // a dance floor still gets its jump height back on leaving.
    if (volume.tag() == kDanceFloorTag) jumpHeight = reducedJumpHeight;
    if (_currentMotion == CharacterMotion::dead) return;
    // The same collider can be reported again before the next physics step; without this a pickup
    // would be collected or a score paid twice.
    if (std::find(_handledColliders.begin(), _handledColliders.end(), &other) != _handledColliders.end()) return;
    _handledColliders.push_back(&other);

    // An obstacle that was survived ends the examination here. A deadly one goes on, so a tutorial
    // trigger on the same object still gets its call.
    if (volume.GetComponent<Blocker>() != nullptr && !HandleBlocker(volume)) return;
    if (Collectable* pickup = volume.GetComponent<Collectable>()) {
        pickup->Collect(*this);
        return;
    }
    if (const ScoreTrigger* score = volume.GetComponent<ScoreTrigger>();
        score && score->TriggerOn() == TriggerType::TriggerOnEnter) {
        PayScoreVolume();
        return;
    }
    if (ChallengeTrigger* challenge = volume.GetComponent<ChallengeTrigger>()) challenge->Fire();
    if (volume.GetComponent<WallCollider>() != nullptr) {
        CountChallenge(ChallengeAttribute::Bounce, 1);
        // Sends the runner back to the lane last reached. After two quick swipes from left towards
        // right, a wall met before arrival sends it all the way back to left.
        targetPosition = currentPosition;
    } else if (TutorialTrigger* tutorial = volume.GetComponent<TutorialTrigger>()) {
        tutorial->Enter();
    }
}

// True when the volume goes on to be examined (the runner died on it).
bool InGameCharacter::HandleBlocker(engine::GameObject& volume) {
    Blocker& blocker = *volume.GetComponent<Blocker>();
    if (blocker.WillKillCharacter(*this) && !_isInvincible) {
        // The obstacle reacts before the runner's death changes the motion or ends the game.
        blocker.Hit();
        if (IsTutorialComplete()) {
            Die(false);
        } else {
            DieTutorial();
            // The start zone comes before the first tutorial volume: without this a new player
            // who has not swiped yet dies and rewinds with nothing on the screen to say why.
            TutorialHint::Show(TutorialHint::For(blocker, volume.GetComponent<engine::Collider>(),
                                                 currentPosition));
        }
        return true;
    }
    // Counts a slide obstacle passed while sliding, which includes one passed thanks to
    // invincibility.
    if (blocker.Type() == BlockerType::slide && _currentMotion == CharacterMotion::sliding) {
        CountChallenge(ChallengeAttribute::SlideUnderObstacle, 1);
    }
    return false;
}

void InGameCharacter::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& volume = other.gameObject();
    if (volume.tag() == kDanceFloorTag) jumpHeight = normalJumpHeight;
    // A dead runner earns nothing for volumes it leaves, for example while the track rewinds under
    // it.
    if (_currentMotion == CharacterMotion::dead) return;
    if (const ScoreTrigger* score = volume.GetComponent<ScoreTrigger>();
        score && score->TriggerOn() == TriggerType::TriggerOnExit) {
        PayScoreVolume();
    }
    if (TutorialTrigger* tutorial = volume.GetComponent<TutorialTrigger>()) tutorial->Exit();
}

void InGameCharacter::PayScoreVolume() {
    if (GameManager* game = GameManager::Instance()) {
        game->IncrementScoreWithStinger(ScoreTrigger::kScore, transform().position());
    }
}

// An ordinary death lets the body sink to the floor in half a second; an instant one hides it on
// the spot and plays the restart sound.
void InGameCharacter::Die(bool instantly) {
    const Vector3 p = BodyPosition();
    if (!instantly) engine::Tweens::Move(transform(), Vector3(p.x, _floorHeight, p.z), kDropSeconds);
    SpawnCrashEffect();
    if (instantly) {
        // Must come before EndGame: the camera's OnGameEnd skips the close view when it finds the
        // runner inactive.
        gameObject().SetActive(false);
        PlayRandom(_restartSfx);
    } else {
        PlayRandom(_crashSfx);
    }
    EnterState(CharacterMotion::dead);
    // Comes last, so whoever reacts to the end of the game finds the runner already dead.
    if (GameManager* game = GameManager::Instance()) game->EndGame();
}

// A death that does not end the game: the track rewinds and the runner comes back to life. The
// body sinks to height 0, not to the floor last probed as in Die.
void InGameCharacter::DieTutorial() {
    const Vector3 p = BodyPosition();
    engine::Tweens::Move(transform(), Vector3(p.x, 0.0f, p.z), kDropSeconds);
    SpawnCrashEffect();
    EnterState(CharacterMotion::dead);
    PlayRandom(_crashSfx);
    // One second leaves the half-second drop time to finish before FixedUpdate moves the body
    // again. Swipes stay without effect for as long as the track is rewinding.
    engine::Tweens::DelayedCall(kReviveSeconds, [this] { EnterState(CharacterMotion::running); }).SetTarget(this);
    if (SegmentManager* track = _segmentManager.Get()) track->Rewind();
}

void InGameCharacter::SpawnCrashEffect() const {
    const Character* character = _selectedCharacter.get();
    if (character == nullptr) return;
    const std::shared_ptr<engine::Prefab> effect = character->CrashEffect();
    if (!effect) return;
    EffectPool::Spawn(effect.get(), BodyPosition() + kCrashEffectOffset);
}

// --- run counters -----------------------------------------------------------------------------

void InGameCharacter::InitRunCounters() { _runCounters.assign(kRunCounterCount, 0.0f); }

void InGameCharacter::CountRun() {
    const GameManager* game = GameManager::Instance();
    // Distance and score count in the air too, as long as the game is running; the two counters
    // after them need the runner on its feet or sliding.
    if (game != nullptr && game->currentGameStatus == GameStatus::running) {
        IncrementRunCounter(ChallengeAttribute::Distance);
        IncrementRunCounter(ChallengeAttribute::Score);
    }
    if (_currentMotion != CharacterMotion::running && _currentMotion != CharacterMotion::sliding) return;
    // Ground level is 0, so a higher floor counts as raised ground.
    if (_floorHeight > 0.0f) IncrementRunCounter(ChallengeAttribute::DistanceRaisedGround);
    if (_currentMotion == CharacterMotion::sliding) IncrementRunCounter(ChallengeAttribute::DistanceSlide_NA);
}

void InGameCharacter::IncrementRunCounter(ChallengeAttribute attr) {
    // A tutorial run counts nothing until its Go volume.
    if (!IsTutorialComplete()) return;
    const SegmentManager* track = _segmentManager.Get();
    if (track == nullptr) return;
    float& counter = _runCounters[static_cast<std::size_t>(attr)];
    counter += track->DeltaStep();
    if (counter <= 1.0f) return;
    // Only whole units are passed on and the rest is kept: 0.9 plus a step of 0.35 is 1.25, which
    // counts 1 and leaves 0.25. Exactly 1.0 waits for the next step.
    const auto whole = static_cast<int32_t>(counter);
    CountChallenge(attr, whole);
    counter -= static_cast<float>(whole);
    if (attr == ChallengeAttribute::Distance) {
        // Stops at the largest value instead of wrapping round to a negative distance.
        if (GameManager* game = GameManager::Instance()) game->SetDistance(engine::SaturatingAdd(game->Distance(), whole));
    }
}

void InGameCharacter::OnScoreDidChange(std::string_view, engine::GameObject*, const Vellicor::KVOValue& previous,
                                       const Vellicor::KVOValue& value) {
    const GameManager* game = GameManager::Instance();
    if (game == nullptr || game->currentGameStatus != GameStatus::running) return;
    // Counts the gain, not the total: a score going from 120 to 150 adds 30. The previous value is
    // widened to 64 bits before the minus, because the lowest 32-bit number has no positive
    // counterpart.
    CountChallenge(ChallengeAttribute::Score,
                   engine::SaturatingAdd(Vellicor::KVOValueToInt(value), -int64_t{Vellicor::KVOValueToInt(previous)}));
}
