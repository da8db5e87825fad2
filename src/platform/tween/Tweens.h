#pragma once
// Tweens: the one header game code includes to animate — makers for every kind of tween, and the
// kill/default switches. Everything made here plays from the next tween step unless paused.
//
//   TweenHandle h = Tweens::Move(transform, target, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//   Sequence& s = Tweens::Sequence();
//   s.Append(Tweens::MoveBy(t, {0, 1, 0}, 0.45f)).Join(Tweens::Scale(t, 0.0f, 0.4f).From()).AppendInterval(0.15f);
//   Tweens::Kill(&transform());

#include "platform/core/Math.h"
#include "platform/object/Routine.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/Ease.h"
#include "platform/tween/FloatParameterTarget.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenOptions.h"
#include "platform/tween/detail/TweenValue.h"

#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class Object;
class Transform;

class Tweens {
public:
    // A property behind a getter and a setter: float, int, Vector2, Vector3 or Color. Give it
    // SetTarget(owner) when the lambdas reach into an object that may be destroyed.
    template <class T, class Getter, class Setter>
    static Tween& To(Getter&& getter, Setter&& setter, const T& to, float duration) {
        using Traits = detail::TweenValue<T>;
        static_assert(Traits::supported, "Tweens::To drives float, double, int, Vector2, Vector3 or Color");
        Tween& t = Make(detail::TweenChannel::Accessor, duration);
        if (!t.alive_) return t;
        t.get_ = [g = std::forward<Getter>(getter)]() { return Traits::Pack(static_cast<T>(g())); };
        t.set_ = [s = std::forward<Setter>(setter)](const detail::TweenVec& v) { s(Traits::Unpack(v)); };
        t.end_ = Traits::Pack(to);
        return t;
    }

    // A value with nothing behind it: `onValue` receives every step's value.
    template <class T, class F>
    static Tween& Value(const T& from, const T& to, float duration, F&& onValue) {
        using Traits = detail::TweenValue<T>;
        static_assert(Traits::supported, "Tweens::Value runs float, double, int, Vector2, Vector3 or Color");
        Tween& t = Make(detail::TweenChannel::Virtual, duration);
        if (!t.alive_) return t;
        t.set_ = [s = std::forward<F>(onValue)](const detail::TweenVec& v) { s(Traits::Unpack(v)); };
        t.start_ = Traits::Pack(from);
        t.end_ = Traits::Pack(to);
        return t;
    }

    // Calls `fn` after `seconds` (game time unless SetUpdate says otherwise).
    template <class F>
    static Tween& DelayedCall(float seconds, F&& fn) {
        return Make(detail::TweenChannel::None, seconds).OnComplete(std::forward<F>(fn));
    }

    // Position in the world, or relative to the parent (Local…); the X/Y/Z forms drive one axis and
    // leave the others to whoever else moves the object.
    static Tween& Move(Transform& transform, const Vector3& to, float duration);
    static Tween& MoveX(Transform& transform, float to, float duration);
    static Tween& MoveY(Transform& transform, float to, float duration);
    static Tween& MoveZ(Transform& transform, float to, float duration);
    static Tween& MoveBy(Transform& transform, const Vector3& offset, float duration);
    static Tween& LocalMove(Transform& transform, const Vector3& to, float duration);
    static Tween& LocalMoveX(Transform& transform, float to, float duration);
    static Tween& LocalMoveY(Transform& transform, float to, float duration);
    static Tween& LocalMoveZ(Transform& transform, float to, float duration);
    static Tween& LocalMoveBy(Transform& transform, const Vector3& offset, float duration);

    // Euler angles in degrees; By forms add to the current angles (no wrapping).
    static Tween& Rotate(Transform& transform, const Vector3& eulerDegrees, float duration,
                         RotateMode mode = RotateMode::Shortest);
    static Tween& LocalRotate(Transform& transform, const Vector3& eulerDegrees, float duration,
                              RotateMode mode = RotateMode::Shortest);
    static Tween& RotateBy(Transform& transform, const Vector3& eulerDegrees, float duration);
    static Tween& LocalRotateBy(Transform& transform, const Vector3& eulerDegrees, float duration);
    // Spherical interpolation the shortest way round; relative forms multiply on the local side.
    static Tween& RotateQuaternion(Transform& transform, const Quaternion& to, float duration);
    static Tween& LocalRotateQuaternion(Transform& transform, const Quaternion& to, float duration);

    // Local scale.
    static Tween& Scale(Transform& transform, const Vector3& to, float duration);
    static Tween& Scale(Transform& transform, float to, float duration);
    static Tween& ScaleBy(Transform& transform, const Vector3& offset, float duration);

    // Colour, alpha only, and a named float parameter ("_Fade") of whatever implements the targets.
    static Tween& Color(ColorTarget& target, const engine::Color& to, float duration);
    static Tween& Fade(ColorTarget& target, float alpha, float duration);
    static Tween& Parameter(FloatParameterTarget& target, std::string_view name, float to, float duration);

    // Punches swing from the start towards `punch` and back, `vibrato` times a second (at least
    // twice), overshooting the start by `elasticity` (0..1). Rotations in Euler degrees, local space.
    static Tween& PunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                                float elasticity = 1.0f);
    static Tween& PunchRotation(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                                float elasticity = 1.0f);
    static Tween& PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);

    // Shakes jump between random directions `vibrato` times a second, each within `randomness`
    // degrees (0..180) of turning straight back, shrinking to nothing when `fadeOut`. They start
    // from the value the object has when the shake starts and end exactly there. Local space.
    static Tween& ShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                                float randomness = 90.0f, bool fadeOut = true);
    static Tween& ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                                float randomness = 90.0f, bool fadeOut = true);
    static Tween& ShakeRotation(Transform& transform, float duration, float strength = 90.0f, int vibrato = 10,
                                float randomness = 90.0f, bool fadeOut = true);
    static Tween& ShakeRotation(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                                float randomness = 90.0f, bool fadeOut = true);
    static Tween& ShakeScale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
    static Tween& ShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);

    // An empty sequence to build on.
    static engine::Sequence& Sequence();

    // Every running tween (not those inside sequences) whose target is `target` (for a game object,
    // also those of its transform); the count killed.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Object& target, bool complete = false) { return Kill(&target, complete); }
    static int KillById(int id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);

    // What newly made tweens start with: scaled or real time, and the ease (OutQuad).
    static void SetDefaultTimeMode(TimeMode mode);
    static TimeMode DefaultTimeMode();
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

private:
    static Tween& Make(detail::TweenChannel channel, float duration);
    static Tween& MakeOn(Transform& transform, detail::TweenChannel channel, float duration);
    static Tween& MakeShake(Transform& transform, detail::TweenChannel channel, float duration,
                            const Vector3& strength, int vibrato, float randomness, bool fadeOut);
    static Tween& MakePunch(Transform& transform, detail::TweenChannel channel, float duration,
                            const Vector3& punch, int vibrato, float elasticity);
    static Tween& MoveAxis(Transform& transform, detail::TweenChannel channel, int axis, float to, float duration);
    static Tween& Inert();
};

}  // namespace engine
