#pragma once
// Tween: one pooled animation of a value over time, set up by chaining calls right after it is made
// (see Tweens for the ways to make one).

#include "platform/core/Math.h"
#include "platform/object/ObjectRegistry.h"
#include "platform/object/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenOptions.h"
#include "platform/tween/detail/OffsetPath.h"
#include "platform/tween/detail/SmallFunction.h"
#include "platform/tween/detail/TweenValue.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace engine {

class Object;
class Sequence;
class TweenManager;
class Transform;

namespace detail {

// What a tween writes to.
enum class TweenChannel : std::uint8_t {
    None,       // a delayed call: time only
    Accessor,   // a getter and a setter
    Virtual,    // a setter fed from a given start value
    Position,
    LocalPosition,
    LocalScale,
    Rotation,
    LocalRotation,
    Color,
    Alpha,
    Parameter,
};

// How the value between start and end is found.
enum class TweenInterp : std::uint8_t { Linear, Euler, Slerp, Path };

// What a move of the play position may call: sequence callbacks, and OnUpdate/OnComplete.
struct MoveMode {
    bool callbacks = true;
    bool events = true;
};

}  // namespace detail

class Tween {
public:
    // NOTE: tweens are pooled: a Tween& is only good until the tween dies. Keep a TweenHandle.
    Tween();
    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. Timing settings (loops, delay, time mode) are refused once the tween has started
    // or sits inside a sequence.
    Tween& SetEase(Ease ease);
    // `loops` -1 repeats forever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds before the first loop starts (the start value is read when it ends).
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(TimeMode mode);
    // false: created paused; Play starts it.
    Tween& SetAutoPlay(bool play);
    // false: the tween stays alive (paused) at either end until killed.
    Tween& SetAutoKill(bool autoKill);
    // The end value is read as an offset from the start value (call before From).
    Tween& SetRelative(bool relative = true);
    // Swaps the ends: the given value becomes the start (written at once), the current one the end.
    Tween& From();
    Tween& SetId(int id);
    // What Tweens::Kill(target) matches; the tween also dies silently when `target` is destroyed.
    Tween& SetTarget(const Object* target);
    template <class F>
    Tween& OnUpdate(F&& fn) {
        if (CanSetCallback()) onUpdate_ = std::forward<F>(fn);
        return *this;
    }
    template <class F>
    Tween& OnComplete(F&& fn) {
        if (CanSetCallback()) onComplete_ = std::forward<F>(fn);
        return *this;
    }
    template <class F>
    Tween& OnKill(F&& fn) {
        if (CanSetCallback()) onKill_ = std::forward<F>(fn);
        return *this;
    }

    // Control. Inside a sequence only the sequence is controlled: Kill, Complete and Restart are
    // refused with a warning there, the others do nothing.
    void Play();
    void Pause();
    void TogglePause();
    void PlayForward();
    // Played back to its start a tween ends there (OnKill, no OnComplete) unless SetAutoKill(false).
    void PlayBackwards();
    void Flip();
    // Back to the start values and the start delay, then plays forward.
    void Restart();
    // Jumps to the end (an endless tween: the end of its current loop) and fires OnComplete.
    // `withCallbacks` also fires a sequence's callbacks that were skipped.
    void Complete(bool withCallbacks = false);
    // Stops where it is, or at its end when `complete`; fires OnKill.
    void Kill(bool complete = false);

    // State.
    bool IsActive() const { return alive_; }
    bool IsPlaying() const { return alive_ && playing_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsBackwards() const { return backwards_; }
    bool IsNested() const { return parent_ != nullptr; }
    bool IsSequence() const { return kind_ == Kind::Sequence; }
    // Seconds played, loops included, the delay not.
    float Elapsed() const;
    // One loop, or all of them (-1 when endless).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }
    TimeMode timeMode() const { return timeMode_; }
    float Delay() const { return static_cast<float>(delay_); }
    int Id() const { return id_; }
    ObjectHandle Target() const { return target_; }

protected:
    enum class Kind : std::uint8_t { Tween, Sequence };
    explicit Tween(Kind kind);

    bool CanSetCallback() const;
    bool CanSetTiming(const char* what) const;
    double TotalDuration() const {
        if (duration_ <= 0.0) return 0.0;
        if (loops_ < 0) return std::numeric_limits<double>::infinity();
        return duration_ * loops_;
    }
    bool RootAlive() const { return root_->alive_; }
    void MoveTo(double from, double to, detail::MoveMode mode);
    // Inline: checked for every running tween every frame.
    bool TargetsAlive() const {
        if (owner_.index != 0 && !ObjectRegistry::Resolve(owner_)) return false;
        if (target_.index != 0 && target_ != owner_ && !ObjectRegistry::Resolve(target_)) return false;
        return true;
    }

private:
    friend class Sequence;
    friend class TweenManager;
    friend class TweenHandle;
    friend class Tweens;

    using Vec = detail::TweenVec;

    void MoveValue(double from, double to, detail::MoveMode mode);
    // The common step of a running transform tween, done directly; false: take the general way.
    bool StepPlain(double delta);
    // Writes the value at play position `p` and keeps it as the position.
    void PlaceAt(double p, bool forward);
    void PlacePositionAt(double p, Transform& transform);
    void PlaceForward(double p);
    void Startup();
    void Apply(double fraction, int loop);
    Vec Read() const;
    void Write(const Vec& value);
    Vec Masked(const Vec& value, const Vec& current) const;
    void ResetForPool();
    void AssignTarget(ObjectHandle target);

    // NOTE: laid out by use: what a running transform tween's step reads sits in the first three
    // cache lines (the pool steps them one after another); the rest below only now and then.
    std::uint32_t generation_ = 0;
    int busy_ = 0;
    Tween* parent_ = nullptr;
    // What is written: `object_` is a Transform, ColorTarget or FloatParameterTarget by channel,
    // valid while `owner_` resolves (an unwatched target has no owner).
    void* object_ = nullptr;
    ObjectHandle owner_;
    ObjectHandle target_;

    // Timing.
    double duration_ = 0.0;
    double position_ = -1.0;
    double delayLeft_ = 0.0;
    int loops_ = 1;
    int curLoop_ = 0;

    Kind kind_ = Kind::Tween;
    detail::TweenChannel channel_ = detail::TweenChannel::None;
    detail::TweenInterp interp_ = detail::TweenInterp::Linear;
    Ease ease_ = Ease::OutQuad;
    LoopType loopType_ = LoopType::Restart;
    TimeMode timeMode_ = TimeMode::Scaled;
    RotateMode rotateMode_ = RotateMode::Shortest;
    std::uint8_t axisMask_ = 0xf;

    bool alive_ = false;
    bool playing_ = false;
    bool backwards_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool autoKill_ = true;
    bool relative_ = false;
    bool from_ = false;
    bool finishedNow_ = false;
    bool pendingRestart_ = false;
    bool pendingComplete_ = false;
    bool pendingCompleteCallbacks_ = false;
    bool pendingKill_ = false;

    // Values: the start, the end and their difference, in the channel's terms (Euler degrees for
    // Euler rotations, x y z w for quaternions).
    Vec start_{0.0};
    Vec change_{0.0};
    detail::SmallFunction<void()> onUpdate_;
    Vec end_{0.0};
    detail::SmallFunction<void(const Vec&)> set_;

    // Identity and ownership.
    TweenManager* manager_ = nullptr;
    Tween* root_ = this;
    std::uint32_t slot_ = 0xffffffffu;
    int id_ = 0;
    double delay_ = 0.0;

    detail::SmallFunction<Vec()> get_;
    detail::SmallFunction<void()> onComplete_;
    detail::SmallFunction<void()> onKill_;
    std::string parameter_;
    detail::OffsetPath path_;
};

}  // namespace engine
