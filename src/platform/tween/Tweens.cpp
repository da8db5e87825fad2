/*
 * Builds ready-to-run tweens: each factory takes one from the current manager, fills in its
 * channel, target and end value or path, and returns it by reference for further setup. Transform
 * tweens pass through MakeOn, colour and parameter tweens through Make, and both kinds register
 * their target with AssignTarget so that they can be found by object. When no manager runs, an
 * error is logged and a shared inert object comes back, so chained setters still have something to
 * act on. Kills and queries by object look under a GameObject's transform as well as the object
 * itself.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

#include <algorithm>

namespace engine {

using detail::TweenChannel;
using detail::TweenInterp;
using V3 = detail::TweenValue<Vector3>;

namespace {

// For callers whose request would be lost without a manager. Kills and queries use Instance
// directly and stay quiet, since having nothing to act on is an ordinary answer there.
TweenManager* Manager() {
    TweenManager* manager = TweenManager::Instance();
    if (!manager) {
        Log::Error("Tweens: no TweenManager is running; add one with engine.AddSystem<TweenManager>(SystemOrder::Tweens)");
    }
    return manager;
}

// A colour or parameter target that is an engine object is watched for destruction.
ObjectHandle OwnerOf(const void* target, const Object* object) {
    // The caller gets object from a dynamic_cast, so it is null for a target that is not an engine
    // object. The empty handle then leaves the tween without an owner to watch.
    return target && object ? object->Handle() : ObjectHandle{};
}

}  // namespace

// One object shared by every call made without a manager. It belongs to no pool and is not in a
// running list, so settings written to it drive nothing.
Tween& Tweens::Inert() {
    static Tween inert;
    return inert;
}

Tween& Tweens::Make(TweenChannel channel, float duration) {
    TweenManager* manager = Manager();
    if (!manager) return Inert();
    // Written as a negation so that NaN is caught as well: NaN >= 0 is false, and so the duration
    // becomes 0.
    if (!(duration >= 0.0f)) {
        Log::Warning("Tweens: a duration of {} seconds is not allowed; the tween finishes at once", duration);
        duration = 0.0f;
    }
    Tween& t = manager->NewTween();
    t.channel_ = channel;
    t.duration_ = duration;
    return t;
}

Tween& Tweens::MakeOn(Transform& transform, TweenChannel channel, float duration) {
    Tween& t = Make(channel, duration);
    // The shared inert tween must not pick up a pointer to this transform, which it could outlive.
    if (!t.alive_) return t;
    // The raw pointer cannot tell when the transform is destroyed; the handle beside it can.
    t.object_ = &transform;
    t.owner_ = transform.Handle();
    t.AssignTarget(t.owner_);
    return t;
}

// ---- transforms ----

Tween& Tweens::Move(Transform& transform, const Vector3& to, float duration) {
    Tween& t = MakeOn(transform, TweenChannel::Position, duration);
    t.end_ = V3::Pack(to);
    return t;
}

// The mask has one bit per axis, so axes 0, 1 and 2 give 1, 2 and 4, and marks the one component
// that is driven. The axis also indexes end_, so it must stay within the 0 to 2 that the callers
// pass.
Tween& Tweens::MoveAxis(Transform& transform, TweenChannel channel, int axis, float to, float duration) {
    Tween& t = MakeOn(transform, channel, duration);
    t.end_[axis] = to;
    t.axisMask_ = static_cast<std::uint8_t>(1u << axis);
    return t;
}

Tween& Tweens::MoveX(Transform& transform, float to, float duration) {
    return MoveAxis(transform, TweenChannel::Position, 0, to, duration);
}
Tween& Tweens::MoveY(Transform& transform, float to, float duration) {
    return MoveAxis(transform, TweenChannel::Position, 1, to, duration);
}
Tween& Tweens::MoveZ(Transform& transform, float to, float duration) {
    return MoveAxis(transform, TweenChannel::Position, 2, to, duration);
}

// The offset travels as the end value, and SetRelative makes the tween treat it as measured from
// the start.
Tween& Tweens::MoveBy(Transform& transform, const Vector3& offset, float duration) {
    return Move(transform, offset, duration).SetRelative();
}

Tween& Tweens::LocalMove(Transform& transform, const Vector3& to, float duration) {
    Tween& t = MakeOn(transform, TweenChannel::LocalPosition, duration);
    t.end_ = V3::Pack(to);
    return t;
}

Tween& Tweens::LocalMoveX(Transform& transform, float to, float duration) {
    return MoveAxis(transform, TweenChannel::LocalPosition, 0, to, duration);
}
Tween& Tweens::LocalMoveY(Transform& transform, float to, float duration) {
    return MoveAxis(transform, TweenChannel::LocalPosition, 1, to, duration);
}
Tween& Tweens::LocalMoveZ(Transform& transform, float to, float duration) {
    return MoveAxis(transform, TweenChannel::LocalPosition, 2, to, duration);
}

Tween& Tweens::LocalMoveBy(Transform& transform, const Vector3& offset, float duration) {
    return LocalMove(transform, offset, duration).SetRelative();
}

// Interpolates Euler angles rather than a quaternion, so the mode matters: from 350 to 10 degrees,
// Shortest turns 20 forward, while Beyond360 turns 340 back.
Tween& Tweens::Rotate(Transform& transform, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    Tween& t = MakeOn(transform, TweenChannel::Rotation, duration);
    t.interp_ = TweenInterp::Euler;
    t.rotateMode_ = mode;
    t.end_ = V3::Pack(eulerDegrees);
    return t;
}

Tween& Tweens::LocalRotate(Transform& transform, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    Tween& t = MakeOn(transform, TweenChannel::LocalRotation, duration);
    t.interp_ = TweenInterp::Euler;
    t.rotateMode_ = mode;
    t.end_ = V3::Pack(eulerDegrees);
    return t;
}

// Beyond360 keeps the amount as written, so 720 stays two full turns; Shortest would limit each
// axis to 180 degrees.
Tween& Tweens::RotateBy(Transform& transform, const Vector3& eulerDegrees, float duration) {
    return Rotate(transform, eulerDegrees, duration, RotateMode::Beyond360).SetRelative();
}

Tween& Tweens::LocalRotateBy(Transform& transform, const Vector3& eulerDegrees, float duration) {
    return LocalRotate(transform, eulerDegrees, duration, RotateMode::Beyond360).SetRelative();
}

// A quaternion names an orientation, not a number of turns, so there is no rotate mode here. Use
// RotateBy for full turns.
Tween& Tweens::RotateQuaternion(Transform& transform, const Quaternion& to, float duration) {
    Tween& t = MakeOn(transform, TweenChannel::Rotation, duration);
    t.interp_ = TweenInterp::Slerp;
    t.end_ = detail::PackQuaternion(to);
    return t;
}

Tween& Tweens::LocalRotateQuaternion(Transform& transform, const Quaternion& to, float duration) {
    Tween& t = MakeOn(transform, TweenChannel::LocalRotation, duration);
    t.interp_ = TweenInterp::Slerp;
    t.end_ = detail::PackQuaternion(to);
    return t;
}

Tween& Tweens::Scale(Transform& transform, const Vector3& to, float duration) {
    Tween& t = MakeOn(transform, TweenChannel::LocalScale, duration);
    t.end_ = V3::Pack(to);
    return t;
}

Tween& Tweens::Scale(Transform& transform, float to, float duration) { return Scale(transform, Vector3(to), duration); }

Tween& Tweens::ScaleBy(Transform& transform, const Vector3& offset, float duration) {
    return Scale(transform, offset, duration).SetRelative();
}

// ---- colours and parameters ----

Tween& Tweens::Color(ColorTarget& target, const engine::Color& to, float duration) {
    Tween& t = Make(TweenChannel::Color, duration);
    if (!t.alive_) return t;
    t.object_ = &target;
    // The cast looks for an engine Object behind the colour interface. When there is none, nothing
    // watches the target, and the caller must keep it alive for as long as the tween runs.
    t.owner_ = OwnerOf(&target, dynamic_cast<const Object*>(&target));
    t.AssignTarget(t.owner_);
    t.end_ = detail::TweenValue<engine::Color>::Pack(to);
    return t;
}

Tween& Tweens::Fade(ColorTarget& target, float alpha, float duration) {
    Tween& t = Make(TweenChannel::Alpha, duration);
    if (!t.alive_) return t;
    t.object_ = &target;
    t.owner_ = OwnerOf(&target, dynamic_cast<const Object*>(&target));
    t.AssignTarget(t.owner_);
    // Alpha is a single number and takes the first component; the other three are unused and
    // zeroed.
    t.end_ = {alpha, 0.0, 0.0, 0.0};
    return t;
}

Tween& Tweens::Parameter(FloatParameterTarget& target, std::string_view name, float to, float duration) {
    Tween& t = Make(TweenChannel::Parameter, duration);
    if (!t.alive_) return t;
    // An empty name just warns. The tween is still made and returned, so a chain or a sequence
    // built on it keeps its timing.
    if (name.empty()) Log::Warning("Tweens.Parameter: the parameter name is empty; give the material parameter's name");
    t.object_ = &target;
    t.owner_ = OwnerOf(&target, dynamic_cast<const Object*>(&target));
    t.AssignTarget(t.owner_);
    t.parameter_.assign(name);
    t.end_ = {to, 0.0, 0.0, 0.0};
    return t;
}

// ---- punches and shakes ----

Tween& Tweens::MakePunch(Transform& transform, TweenChannel channel, float duration, const Vector3& punch,
                         int vibrato, float elasticity) {
    Tween& t = MakeOn(transform, channel, duration);
    // Stops before the path is built, so the shared inert tween does not gather path data.
    if (!t.alive_) return t;
    // Bad arguments are reported and corrected rather than refused, so the caller still gets a
    // tween that runs: a vibrato of -3 becomes 0.
    if (vibrato < 0) {
        Log::Warning("Tweens.Punch: a vibrato of {} is not allowed; use 0 or more (0 swings twice)", vibrato);
        vibrato = 0;
    }
    if (!(elasticity >= 0.0f && elasticity <= 1.0f)) {
        Log::Warning("Tweens.Punch: an elasticity of {} is outside 0..1; clamped", elasticity);
        // For example, 1.5 becomes 1 and -0.2 becomes 0.
        elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    }
    t.interp_ = TweenInterp::Path;
    // Reads the duration back from the tween instead of using the argument, because Make may have
    // replaced a negative one with 0. The path must be built for the length the tween really has.
    t.path_.BuildPunch(punch, static_cast<float>(t.duration_), vibrato, elasticity);
    return t;
}

// Follows the same steps as MakePunch, but the path is built from a strength, an angle of
// randomness and an optional fade instead of a direction and an elasticity.
Tween& Tweens::MakeShake(Transform& transform, TweenChannel channel, float duration, const Vector3& strength,
                         int vibrato, float randomness, bool fadeOut) {
    Tween& t = MakeOn(transform, channel, duration);
    if (!t.alive_) return t;
    if (vibrato < 0) {
        Log::Warning("Tweens.Shake: a vibrato of {} is not allowed; use 0 or more (0 shakes twice)", vibrato);
        vibrato = 0;
    }
    if (!(randomness >= 0.0f && randomness <= 180.0f)) {
        Log::Warning("Tweens.Shake: a randomness of {} degrees is outside 0..180; clamped", randomness);
        // In degrees: 250 becomes 180 and -10 becomes 0.
        randomness = std::clamp(randomness, 0.0f, 180.0f);
    }
    t.interp_ = TweenInterp::Path;
    // As with punches, the corrected duration on the tween is used, not the argument.
    t.path_.BuildShake(strength, static_cast<float>(t.duration_), vibrato, randomness, fadeOut);
    return t;
}

// Punches and shakes work on the local channels, so the parent can move, turn or scale in the
// meantime without the two fighting over the result.
Tween& Tweens::PunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato,
                             float elasticity) {
    return MakePunch(transform, TweenChannel::LocalPosition, duration, punch, vibrato, elasticity);
}

Tween& Tweens::PunchRotation(Transform& transform, const Vector3& punch, float duration, int vibrato,
                             float elasticity) {
    return MakePunch(transform, TweenChannel::LocalRotation, duration, punch, vibrato, elasticity);
}

Tween& Tweens::PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return MakePunch(transform, TweenChannel::LocalScale, duration, punch, vibrato, elasticity);
}

// A single strength applies to all three axes: 0.5 becomes (0.5, 0.5, 0.5). To shake along one
// axis, call the vector overload with zeros for the others.
Tween& Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                             bool fadeOut) {
    return ShakePosition(transform, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

Tween& Tweens::ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato,
                             float randomness, bool fadeOut) {
    return MakeShake(transform, TweenChannel::LocalPosition, duration, strength, vibrato, randomness, fadeOut);
}

// The single strength turns the object about all three axes; a vector such as (0, 0, 5) keeps the
// shake to one.
Tween& Tweens::ShakeRotation(Transform& transform, float duration, float strength, int vibrato, float randomness,
                             bool fadeOut) {
    return ShakeRotation(transform, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

Tween& Tweens::ShakeRotation(Transform& transform, float duration, const Vector3& strength, int vibrato,
                             float randomness, bool fadeOut) {
    return MakeShake(transform, TweenChannel::LocalRotation, duration, strength, vibrato, randomness, fadeOut);
}

Tween& Tweens::ShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness,
                          bool fadeOut) {
    return ShakeScale(transform, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

Tween& Tweens::ShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato,
                          float randomness, bool fadeOut) {
    return MakeShake(transform, TweenChannel::LocalScale, duration, strength, vibrato, randomness, fadeOut);
}

// ---- sequences and management ----

engine::Sequence& Tweens::Sequence() {
    TweenManager* manager = Manager();
    if (!manager) {
        // A second inert object is needed because Inert returns a plain Tween, which cannot serve
        // as a sequence. The type is qualified since Sequence alone names this method here.
        static engine::Sequence inert;
        return inert;
    }
    return manager->NewSequence();
}

// Returns how many tweens were asked to die, or 0 for a null target or when no manager runs.
// Tweens inside a sequence are not counted, as the manager leaves them to their sequence.
int Tweens::Kill(const Object* target, bool complete) {
    TweenManager* manager = TweenManager::Instance();
    if (!manager || !target) return 0;
    int killed = manager->Kill(target->Handle(), complete);
    // Transform tweens are registered under the transform's handle, not the GameObject's, so a
    // kill by GameObject has to look in both places and add the counts.
    if (const auto* go = dynamic_cast<const GameObject*>(target)) killed += manager->Kill(go->transform().Handle(), complete);
    return killed;
}

int Tweens::KillById(int id, bool complete) {
    TweenManager* manager = TweenManager::Instance();
    return manager ? manager->KillById(id, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* manager = TweenManager::Instance();
    return manager ? manager->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    TweenManager* manager = TweenManager::Instance();
    if (!manager || !target) return false;
    if (manager->IsTweening(target->Handle())) return true;
    const auto* go = dynamic_cast<const GameObject*>(target);
    // The same second look as in Kill, so that a GameObject whose transform is moving counts as
    // tweening.
    return go && manager->IsTweening(go->transform().Handle());
}

// Reaches just the tweens made from now on, because the manager copies the default into each one
// as it is activated.
void Tweens::SetDefaultTimeMode(TimeMode mode) {
    if (TweenManager* manager = Manager()) manager->SetDefaultTimeMode(mode);
}

TimeMode Tweens::DefaultTimeMode() {
    TweenManager* manager = TweenManager::Instance();
    // Without a manager, this is the value a new manager starts with, so callers see the same
    // default either way. It must change along with the initial value in TweenManager.
    return manager ? manager->defaultTimeMode() : TimeMode::Scaled;
}

// Sequences are not affected: NewSequence sets them to Linear whatever the default is.
void Tweens::SetDefaultEase(Ease ease) {
    if (TweenManager* manager = Manager()) manager->SetDefaultEase(ease);
}

Ease Tweens::DefaultEase() {
    TweenManager* manager = TweenManager::Instance();
    // Mirrors the manager's initial ease, and has to be kept in step with it.
    return manager ? manager->defaultEase() : Ease::OutQuad;
}

}  // namespace engine
