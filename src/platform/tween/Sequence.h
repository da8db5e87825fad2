#pragma once
// Sequence: a timeline of tweens, nested sequences, intervals and callbacks that plays as one tween;
// its duration is where its last item ends.

#include "platform/tween/Tween.h"

#include <vector>

namespace engine {

class Sequence final : public Tween {
public:
    Sequence();

    // Building, allowed until the sequence first plays. A tween put in a sequence leaves the
    // manager's hands: the sequence plays it, and it dies with the sequence.
    // At the end of what is there so far.
    Sequence& Append(Tween& tween);
    // At the start, pushing everything else later by the tween's length.
    Sequence& Prepend(Tween& tween);
    // Alongside the item appended last (an interval included).
    Sequence& Join(Tween& tween);
    // At `seconds` from the start, whatever is there.
    Sequence& Insert(float seconds, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    template <class F>
    Sequence& AppendCallback(F&& fn) {
        return PlaceCallback(duration_, Callback(std::forward<F>(fn)));
    }
    template <class F>
    Sequence& InsertCallback(float seconds, F&& fn) {
        return PlaceCallback(seconds, Callback(std::forward<F>(fn)));
    }

    // The settings of Tween, returning the sequence. A sequence eases its whole timeline
    // (Linear unless told otherwise).
    Sequence& SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { return Self(Tween::SetLoops(loops, type)); }
    Sequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    Sequence& SetUpdate(TimeMode mode) { return Self(Tween::SetUpdate(mode)); }
    Sequence& SetAutoPlay(bool play) { return Self(Tween::SetAutoPlay(play)); }
    Sequence& SetAutoKill(bool autoKill) { return Self(Tween::SetAutoKill(autoKill)); }
    Sequence& SetId(int id) { return Self(Tween::SetId(id)); }
    Sequence& SetTarget(const Object* target) { return Self(Tween::SetTarget(target)); }
    template <class F>
    Sequence& OnUpdate(F&& fn) {
        return Self(Tween::OnUpdate(std::forward<F>(fn)));
    }
    template <class F>
    Sequence& OnComplete(F&& fn) {
        return Self(Tween::OnComplete(std::forward<F>(fn)));
    }
    template <class F>
    Sequence& OnKill(F&& fn) {
        return Self(Tween::OnKill(std::forward<F>(fn)));
    }
    Sequence& SetRelative(bool) = delete;
    Sequence& From() = delete;

    // Tweens and callbacks placed so far.
    int ItemCount() const { return static_cast<int>(items_.size()); }

private:
    friend class Tween;
    friend class TweenManager;

    using Callback = detail::SmallFunction<void()>;

    struct Item {
        double start = 0.0;
        Tween* tween = nullptr;  // none for a callback
        Callback callback;
    };

    Sequence& Self(Tween&) { return *this; }
    bool CanBuild(const char* what) const;
    bool CanTake(const Tween& tween, const char* what) const;
    static double LengthOf(Tween& tween, const char* what);
    Sequence& Place(double seconds, Tween& tween, const char* what);
    Sequence& PlaceCallback(double seconds, Callback&& fn);
    void InsertItem(Item&& item);
    void Shift(double seconds);
    void AdoptRoot(Tween& root);

    void MoveSequence(double from, double to, detail::MoveMode mode);
    void MoveLoop(int loop, double fromLocal, double toLocal, detail::MoveMode mode);
    bool InCurrentLoop(double from, double length) const;
    void MoveContent(double from, double to, detail::MoveMode mode);
    double ContentTime(double local) const;
    void ResetItems();

    std::vector<Item> items_;
    double lastPlaced_ = 0.0;
};

}  // namespace engine
