/*
 * Sets up, controls and plays one tween: it turns a play position in seconds into a loop number
 * and a fraction of that loop, eases the fraction and writes the resulting value to the target.
 * Setters fill in the fields beforehand; the first move then runs Startup, which fixes the start,
 * end and difference that later steps read. MoveTo is the general way in, passing through
 * MoveValue, PlaceAt and Apply to Write, while StepPlain is a shortcut for running transform
 * tweens that leaves starts, ends and callbacks to the general way. Restart, Complete and Kill are
 * handed to the manager, and ResetForPool clears a tween for its next use.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Log.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/FloatParameterTarget.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/detail/TweenTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

using detail::TweenChannel;
using detail::TweenInterp;

namespace {

constexpr std::size_t kReservedPathSegments = 16;

// fmod leaves a value between -360 and 360, so one correction is enough: 270 becomes -90 and -200
// becomes 160. Exactly 180 and -180 both stay as they are.
double WrapDegrees180(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

// The fourth component is 0 so that sums and differences of Euler values carry nothing there.
detail::TweenVec EulerOf(const detail::TweenVec& packedQuaternion) {
    const Vector3 e = ToEulerDegrees(detail::UnpackQuaternion(packedQuaternion));
    return {e.x, e.y, e.z, 0.0};
}

detail::TweenVec QuaternionOfEuler(const detail::TweenVec& euler) {
    const Vector3 e(static_cast<float>(euler.x), static_cast<float>(euler.y), static_cast<float>(euler.z));
    return detail::PackQuaternion(EulerDegrees(e));
}

}  // namespace

Tween::Tween() : Tween(Kind::Tween) {}

// Path room is reserved for each tween, whatever its interpolation, because a pooled tween may
// serve a different kind of animation on its next use.
Tween::Tween(Kind kind) : kind_(kind) { path_.Reserve(kReservedPathSegments); }

Tween::~Tween() = default;

// ---- settings ----

bool Tween::CanSetCallback() const { return alive_; }

// A dead tween is refused silently, the other cases with a warning that names the setter through
// `what`. A sequence's duration is where its last item ends, so an item's loops or delay must not
// change once it has been placed.
bool Tween::CanSetTiming(const char* what) const {
    if (!alive_) return false;
    if (parent_) {
        Log::Warning("Tween.{}: the tween is already inside a sequence; set its timing before adding it", what);
        return false;
    }
    if (started_) {
        Log::Warning("Tween.{}: the tween has already started; set its timing right after creating it", what);
        return false;
    }
    return true;
}

// Allowed even while playing, since the ease is looked up at each step; a change midway makes the
// value jump to the new curve.
Tween& Tween::SetEase(Ease ease) {
    if (alive_) ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!CanSetTiming("SetLoops")) return *this;
    if (loops < -1) {
        Log::Warning("Tween.SetLoops: {} loops makes no sense; use -1 for endless or a count of 1 or more", loops);
        loops = 1;
    }
    if (loops == 0) loops = 1;
    // duration_ must already be set for this check to work. Sequences are exempt because their
    // duration still grows as items are added.
    if (loops < 0 && duration_ <= 0.0 && kind_ == Kind::Tween) {
        Log::Warning("Tween.SetLoops: an endless tween needs a duration above 0; it plays once");
        loops = 1;
    }
    loops_ = loops;
    loopType_ = type;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!CanSetTiming("SetDelay")) return *this;
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up as
    // 0.
    if (!(seconds >= 0.0f)) {
        Log::Warning("Tween.SetDelay: a delay of {} seconds is not allowed; use 0 or more", seconds);
        seconds = 0.0f;
    }
    delay_ = seconds;
    // delay_ keeps the value that was set, while delayLeft_ is what still has to run before the
    // tween counts as past its delay.
    delayLeft_ = seconds;
    return *this;
}

Tween& Tween::SetUpdate(TimeMode mode) {
    if (CanSetTiming("SetUpdate")) timeMode_ = mode;
    return *this;
}

Tween& Tween::SetAutoPlay(bool play) {
    if (alive_ && !parent_) playing_ = play;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (alive_) autoKill_ = autoKill;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (!alive_) return *this;
    // From has already folded the offset into absolute ends, so switching relative_ after it would
    // no longer match the stored values.
    if (started_ || from_) {
        Log::Warning("Tween.SetRelative: set it right after creating the tween, before From and before it starts");
        return *this;
    }
    relative_ = relative;
    return *this;
}

Tween& Tween::From() {
    if (!alive_) return *this;
    if (started_ || from_ || kind_ != Kind::Tween) {
        Log::Warning("Tween.From: only a tween that has not started yet can be turned into a From tween");
        return *this;
    }
    if (channel_ == TweenChannel::None || channel_ == TweenChannel::Virtual || interp_ == TweenInterp::Path) {
        Log::Warning("Tween.From: value, delayed-call, punch and shake tweens have no From form; ignored");
        return *this;
    }
    // object_ may be used only while its owner resolves, so this has to come before Read.
    if (!TargetsAlive()) return *this;
    Vec current = Read();
    if (interp_ == TweenInterp::Euler) current = EulerOf(current);
    Vec given = end_;
    if (relative_) {
        // A relative value is made absolute here because Startup skips that step for From tweens.
        // With x at 2 and a given offset of 5, the tween starts at 7 and ends at 2. Quaternions
        // combine by multiplication, current first, instead of by addition.
        given = interp_ == TweenInterp::Slerp
                    ? detail::PackQuaternion(detail::UnpackQuaternion(current) * detail::UnpackQuaternion(given))
                    : current + given;
    }
    // Axes outside the mask take the current value at both ends, so their difference is 0.
    start_ = Masked(given, current);
    end_ = current;
    from_ = true;
    // Euler tweens keep degrees in start_, but the rotation channels take quaternions, hence the
    // conversion before writing.
    Write(interp_ == TweenInterp::Euler ? QuaternionOfEuler(start_) : start_);
    return *this;
}

Tween& Tween::SetId(int id) {
    if (alive_) id_ = id;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (alive_) AssignTarget(target ? target->Handle() : ObjectHandle{});
    return *this;
}

// ---- control ----

void Tween::Play() {
    // Only the flag changes; the position stays where it is. A nested tween is left alone because
    // its sequence drives it.
    if (manager_ && alive_ && !parent_) playing_ = true;
}

void Tween::Pause() {
    if (manager_ && alive_ && !parent_) playing_ = false;
}

void Tween::TogglePause() {
    if (manager_ && alive_ && !parent_) playing_ = !playing_;
}

void Tween::PlayForward() {
    if (manager_ && alive_ && !parent_) {
        backwards_ = false;
        playing_ = true;
    }
}

void Tween::PlayBackwards() {
    if (manager_ && alive_ && !parent_) {
        backwards_ = true;
        playing_ = true;
    }
}

void Tween::Flip() {
    if (manager_ && alive_ && !parent_) backwards_ = !backwards_;
}

void Tween::Restart() {
    if (manager_) manager_->RestartTween(*this);
}

void Tween::Complete(bool withCallbacks) {
    if (manager_) manager_->CompleteTween(*this, withCallbacks);
}

void Tween::Kill(bool complete) {
    if (manager_) manager_->KillTween(*this, complete);
}

// ---- state ----

float Tween::Elapsed() const { return static_cast<float>(std::max(position_, 0.0)); }

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return static_cast<float>(duration_);
    // Endless is tested first, as multiplying by a loop count of -1 would give -2 for a 2 second
    // tween instead of the -1 marker.
    return loops_ < 0 ? -1.0f : static_cast<float>(duration_ * loops_);
}

int Tween::CompletedLoops() const {
    if (position_ <= 0.0) return 0;
    if (duration_ <= 0.0) return complete_ ? loops_ : 0;
    // The epsilon counts a loop whose end was missed by rounding. With a duration of 2, position 5
    // gives floor(2.5), so 2 loops. The cap applies only to a finite loop count.
    const int full = static_cast<int>(std::floor((position_ + detail::kTimeEpsilon) / duration_));
    return loops_ > 0 ? std::min(full, loops_) : full;
}


// ---- playing ----

void Tween::MoveTo(double from, double to, detail::MoveMode mode) {
    if (kind_ == Kind::Sequence) {
        static_cast<Sequence&>(*this).MoveSequence(from, to, mode);
    } else {
        MoveValue(from, to, mode);
    }
}

// `to` may overshoot, as it is clamped to the total; `from` serves only to find the direction and
// whether the end was crossed. For 3 loops of 2 seconds, a move from 5.9 to 6.2 lands on 6 and
// arrives, while a further move from 6 does not, so OnComplete is not repeated. An endless tween
// has an infinite total and neither arrives nor completes.
void Tween::MoveValue(double from, double to, detail::MoveMode mode) {
    if (!started_) Startup();
    const double total = TotalDuration();
    const bool forward = to >= from;
    const double p = detail::SnapEnds(std::clamp(to, 0.0, total), total);
    PlaceAt(p, forward);
    const bool finite = loops_ > 0;
    const bool arrived = finite && forward && p >= total && from < total - detail::kTimeEpsilon;
    complete_ = finite && p >= total;
    if (!mode.events) return;
    // Value, position and complete_ are settled before game code runs. OnUpdate may kill the tween
    // or the sequence around it, so the root is checked again before OnComplete.
    if (onUpdate_) onUpdate_();
    if (arrived && onComplete_ && RootAlive()) onComplete_();
}

bool Tween::StepPlain(double delta) {
    // NOTE: only channels whose writes run no game code, so nothing can kill or restart the tween
    // under us; the first step, delays, ends and callbacks take the general way.
    const bool plain = kind_ == Kind::Tween && started_ && !backwards_ && busy_ == 0 && delayLeft_ <= 0.0 &&
                       channel_ >= TweenChannel::Position && channel_ <= TweenChannel::LocalRotation &&
                       duration_ > 0.0 && position_ > detail::kTimeEpsilon && !onUpdate_;
    if (!plain) return false;
    const double to = position_ + delta;
    // Steps that reach the end are left to MoveValue, which sets complete_ and fires OnComplete.
    // The total of an endless tween is infinite, so this never stops one.
    if (to >= TotalDuration() - detail::kTimeEpsilon) return false;
    // The cast holds because the channel range above admits only Transform channels. It relies on
    // Position to LocalRotation staying next to each other in TweenChannel.
    auto* transform = static_cast<Transform*>(object_);
    // Without a parent, world and local position are the same, so the local write can serve both.
    const bool position = channel_ == TweenChannel::LocalPosition ||
                          (channel_ == TweenChannel::Position && transform->parent() == nullptr);
    // PlacePositionAt writes all three axes and adds no offset per loop, so masked and incremental
    // tweens must take the other branch.
    if (position && interp_ == TweenInterp::Linear && axisMask_ == 0xf && loopType_ != LoopType::Incremental) {
        PlacePositionAt(to, *transform);
    } else {
        PlaceForward(to);
    }
    complete_ = false;
    return true;
}

// Out of line, so the position path above stays small.
[[gnu::noinline]] void Tween::PlaceForward(double p) { PlaceAt(p, true); }

// PlaceAt for the commonest tween of all, a whole local position moving forward, spelled out
// component by component: the same arithmetic in the same order, so the same bits.
[[gnu::always_inline]] inline void Tween::PlacePositionAt(double p, Transform& transform) {
    // The division needs a duration above 0, which StepPlain has checked. A change to the yoyo,
    // easing or end rule in PlaceAt or Apply must be repeated here, or a tween would jump when it
    // switches between the two ways.
    const double inverse = 1.0 / duration_;
    const detail::LoopPoint at = detail::ForwardPoint(p, duration_, inverse, loops_);
    double fraction = at.local >= duration_ ? 1.0 : at.local * inverse;
    if (loopType_ == LoopType::Yoyo && (at.loop & 1)) fraction = 1.0 - fraction;
    if (fraction >= 1.0) {
        transform.SetLocalPosition(detail::TweenValue<Vector3>::Unpack(end_));
    } else {
        const double e = EaseValue(ease_, fraction);
        transform.SetLocalPosition({static_cast<float>(start_.x + change_.x * e),
                                    static_cast<float>(start_.y + change_.y * e),
                                    static_cast<float>(start_.z + change_.z * e)});
    }
    position_ = p;
    curLoop_ = at.loop;
}

// A zero duration skips the division and applies fraction 1 in loop 0, so the end value is written
// at once. position_ and curLoop_ are stored after Apply, so a setter called from it still sees
// the previous position.
[[gnu::always_inline]] inline void Tween::PlaceAt(double p, bool forward) {
    int loop = 0;
    double fraction = 1.0;
    if (duration_ > 0.0) {
        const double inverse = 1.0 / duration_;  // one division, off the path that waits on p
        const detail::LoopPoint at = forward ? detail::ForwardPoint(p, duration_, inverse, loops_)
                                             : detail::BackwardPoint(p, duration_, inverse, loops_);
        loop = at.loop;
        // NOTE: a loop's end is exactly 1, which the product might miss by a hair.
        fraction = at.local >= duration_ ? 1.0 : at.local * inverse;
    }
    // Odd loops run backwards by mirroring the fraction before easing, so they retrace the same
    // curve: a quarter into loop 1 gives 0.75.
    if (loopType_ == LoopType::Yoyo && (loop & 1)) fraction = 1.0 - fraction;
    Apply(fraction, loop);
    position_ = p;
    curLoop_ = loop;
}

// Runs on the first move rather than at creation, so the start value is whatever the target holds
// at that moment. Setting started_ closes the timing settings.
void Tween::Startup() {
    started_ = true;
    switch (channel_) {
        case TweenChannel::None: return;
        case TweenChannel::Virtual: change_ = end_ - start_; return;
        default: break;
    }
    // A path yields offsets from the start, so no end or difference is needed.
    if (interp_ == TweenInterp::Path) {
        start_ = Read();
        return;
    }
    if (!from_) {
        Vec current = Read();
        if (interp_ == TweenInterp::Euler) current = EulerOf(current);
        start_ = current;
        if (relative_) {
            end_ = interp_ == TweenInterp::Slerp
                       ? detail::PackQuaternion(detail::UnpackQuaternion(start_) * detail::UnpackQuaternion(end_))
                       : start_ + end_;
        }
        // Comes after the relative offset is added, so that axes outside the mask end exactly
        // where they start and do not move.
        end_ = Masked(end_, start_);
    }
    if (interp_ == TweenInterp::Euler) {
        Vec diff = end_ - start_;
        // From 350 to 10 the difference of -340 wraps to 20, and the end becomes 370, the same
        // orientation reached the short way. Relative turns are not wrapped, so an offset of 720
        // makes two full turns.
        if (!relative_ && rotateMode_ == RotateMode::Shortest) {
            diff = {WrapDegrees180(diff.x), WrapDegrees180(diff.y), WrapDegrees180(diff.z), 0.0};
        }
        change_ = diff;
        end_ = start_ + change_;
    } else {
        // Slerp tweens do not use this difference, as Apply interpolates between the two
        // quaternions directly.
        change_ = end_ - start_;
    }
}

[[gnu::always_inline]] inline void Tween::Apply(double fraction, int loop) {
    if (channel_ == TweenChannel::None) return;
    if (interp_ == TweenInterp::Path) {
        const Vector3 offset = path_.Evaluate(fraction, ease_);
        if (channel_ == TweenChannel::LocalRotation) {
            // NOTE: a zero offset must leave the start rotation untouched, so the shake ends on it.
            const Quaternion q = fraction >= 1.0 ? detail::UnpackQuaternion(start_)
                                                 : detail::UnpackQuaternion(start_) * EulerDegrees(offset);
            Write(detail::PackQuaternion(q));
        } else {
            Write(start_ + Vec(offset.x, offset.y, offset.z, 0.0));
        }
        return;
    }
    // NOTE: the end is written as given at the very end; eased values may overshoot before it.
    const bool atEnd = fraction >= 1.0;
    const double e = EaseValue(ease_, fraction);
    if (interp_ == TweenInterp::Slerp) {
        const Quaternion a = detail::UnpackQuaternion(start_);
        const Quaternion b = detail::UnpackQuaternion(end_);
        Write(detail::PackQuaternion(atEnd ? b : glm::slerp(a, b, static_cast<float>(e))));
        return;
    }
    Vec value = atEnd ? end_ : start_ + change_ * e;
    // Each finished loop shifts the value by one whole change: from 0 to 10, halfway through loop
    // 2 with a linear ease gives 5 + 20 = 25. It is added to the exact end value too, so one loop
    // ends where the next begins. Path and Slerp tweens have returned before this and do not
    // accumulate.
    if (loopType_ == LoopType::Incremental && loop > 0) value += change_ * static_cast<double>(loop);
    Write(interp_ == TweenInterp::Euler ? QuaternionOfEuler(value) : value);
}

// Needs a live target. Single numbers travel in x with the rest 0, and Virtual has no getter, so
// it gives back its stored start.
detail::TweenVec Tween::Read() const {
    auto* transform = static_cast<Transform*>(object_);
    switch (channel_) {
        case TweenChannel::None: return Vec(0.0);
        case TweenChannel::Accessor: return get_();
        case TweenChannel::Virtual: return start_;
        case TweenChannel::Position: return detail::TweenValue<Vector3>::Pack(transform->position());
        case TweenChannel::LocalPosition: return detail::TweenValue<Vector3>::Pack(transform->localPosition());
        case TweenChannel::LocalScale: return detail::TweenValue<Vector3>::Pack(transform->localScale());
        case TweenChannel::Rotation: return detail::PackQuaternion(transform->rotation());
        case TweenChannel::LocalRotation: return detail::PackQuaternion(transform->localRotation());
        case TweenChannel::Color:
            return detail::TweenValue<Color>::Pack(static_cast<ColorTarget*>(object_)->GetTweenColor());
        case TweenChannel::Alpha: return {static_cast<ColorTarget*>(object_)->GetTweenColor().a, 0.0, 0.0, 0.0};
        case TweenChannel::Parameter:
            return {static_cast<FloatParameterTarget*>(object_)->GetTweenFloat(parameter_), 0.0, 0.0, 0.0};
    }
    return Vec(0.0);
}

[[gnu::always_inline]] inline void Tween::Write(const Vec& value) {
    auto* transform = static_cast<Transform*>(object_);
    using V3 = detail::TweenValue<Vector3>;
    switch (channel_) {
        case TweenChannel::None: return;
        case TweenChannel::Accessor:
        case TweenChannel::Virtual: set_(value); return;
        case TweenChannel::Position:
            // Axes outside the mask are read afresh at each write, so something else can move them
            // while this tween runs.
            transform->SetPosition(V3::Unpack(axisMask_ == 0xf ? value : Masked(value, V3::Pack(transform->position()))));
            return;
        case TweenChannel::LocalPosition:
            transform->SetLocalPosition(
                V3::Unpack(axisMask_ == 0xf ? value : Masked(value, V3::Pack(transform->localPosition()))));
            return;
        case TweenChannel::LocalScale:
            transform->SetLocalScale(
                V3::Unpack(axisMask_ == 0xf ? value : Masked(value, V3::Pack(transform->localScale()))));
            return;
        case TweenChannel::Rotation: transform->SetRotation(detail::UnpackQuaternion(value)); return;
        case TweenChannel::LocalRotation: transform->SetLocalRotation(detail::UnpackQuaternion(value)); return;
        case TweenChannel::Color:
            static_cast<ColorTarget*>(object_)->SetTweenColor(detail::TweenValue<Color>::Unpack(value));
            return;
        case TweenChannel::Alpha: {
            auto* target = static_cast<ColorTarget*>(object_);
            // The whole colour is read again so that only alpha changes and red, green and blue
            // keep their present values.
            Color c = target->GetTweenColor();
            c.a = static_cast<float>(value.x);
            target->SetTweenColor(c);
            return;
        }
        case TweenChannel::Parameter:
            static_cast<FloatParameterTarget*>(object_)->SetTweenFloat(parameter_, static_cast<float>(value.x));
            return;
    }
}

// Bit i of the mask selects component i. With mask 0x2, value (9, 5, 9) over current (1, 2, 3)
// gives (1, 5, 3).
detail::TweenVec Tween::Masked(const Vec& value, const Vec& current) const {
    if (axisMask_ == 0xf) return value;
    Vec out = current;
    for (int i = 0; i < 4; ++i) {
        if (axisMask_ & (1u << i)) out[i] = value[i];
    }
    return out;
}

void Tween::AssignTarget(ObjectHandle target) {
    if (manager_) {
        manager_->Retarget(*this, target);
    } else {
        target_ = target;
    }
}

void Tween::ResetForPool() {
    parent_ = nullptr;
    // The root must point at the tween itself when it stands alone, because RootAlive follows it
    // without a null check.
    root_ = this;
    busy_ = 0;
    id_ = 0;
    duration_ = 0.0;
    delay_ = 0.0;
    delayLeft_ = 0.0;
    position_ = detail::kBeforeStart;
    loops_ = 1;
    curLoop_ = 0;
    channel_ = TweenChannel::None;
    interp_ = TweenInterp::Linear;
    loopType_ = LoopType::Restart;
    rotateMode_ = RotateMode::Shortest;
    axisMask_ = 0xf;
    alive_ = false;
    playing_ = false;
    backwards_ = false;
    started_ = false;
    complete_ = false;
    autoKill_ = true;
    relative_ = false;
    from_ = false;
    finishedNow_ = false;
    pendingRestart_ = false;
    pendingComplete_ = false;
    pendingCompleteCallbacks_ = false;
    start_ = end_ = change_ = Vec(0.0);
    object_ = nullptr;
    owner_ = {};
    target_ = {};
    parameter_.clear();
    get_.Reset();
    set_.Reset();
    onUpdate_.Reset();
    onComplete_.Reset();
    onKill_.Reset();
    path_.Clear();
}

}  // namespace engine
