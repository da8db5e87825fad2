#pragma once
// TweenHandle: a weak, generational reference to a tween or sequence; once the tween has died (or
// its pooled object serves another tween) every call on the handle does nothing.

#include <cstdint>

namespace engine {

class Sequence;
class Tween;

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(const Tween& tween);  // NOLINT: implicit, so `TweenHandle h = Tweens::Move(...)` reads well
    TweenHandle(const Tween* tween);  // NOLINT

    // The tween while it lives (and its target does), else nullptr.
    Tween* Get() const;
    Sequence* GetSequence() const;
    explicit operator bool() const { return IsActive(); }

    bool IsActive() const { return Get() != nullptr; }
    bool IsPlaying() const;
    bool IsComplete() const;
    float Elapsed() const;

    void Play() const;
    void Pause() const;
    void PlayForward() const;
    void PlayBackwards() const;
    void Flip() const;
    void Restart() const;
    void Complete(bool withCallbacks = false) const;
    void Kill(bool complete = false) const;

    // Forgets the tween (it keeps running).
    void Reset() { *this = {}; }

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    std::uint32_t slot_ = 0xffffffffu;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
