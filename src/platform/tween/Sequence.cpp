/*
 * Builds a timeline of tweens and callbacks, then plays stretches of it forwards or backwards.
 * Building keeps items_ sorted by start, with duration_ as the end of the content and lastPlaced_
 * as the start that Join uses. On playing, MoveSequence splits a move into loops, MoveLoop turns
 * loop time into content time, and MoveContent passes that stretch on to the items. The first move
 * sets started_, which closes building. Callbacks may kill the tree, so RootAlive is asked again
 * between steps.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/detail/TweenTime.h"

#include <algorithm>

namespace engine {

using detail::kBeforeStart;
using detail::kTimeEpsilon;

namespace {

constexpr std::size_t kReservedItems = 16;
// A frame that crosses more loops than this skips the middle ones (their callbacks included).
constexpr int kMaxLoopsPerMove = 64;

}  // namespace

Sequence::Sequence() : Tween(Kind::Sequence) { items_.reserve(kReservedItems); }

// ---- building ----

bool Sequence::CanBuild(const char* what) const {
    if (!alive_) return false;
    if (started_) {
        Log::Warning("Sequence.{}: the sequence has already started playing; build it completely before it plays",
                     what);
        return false;
    }
    // The parent counted this sequence's length when it was placed, so content added now could
    // overrun that slot.
    if (parent_) {
        Log::Warning("Sequence.{}: the sequence is already inside another sequence; finish building it first", what);
        return false;
    }
    return true;
}

bool Sequence::CanTake(const Tween& tween, const char* what) const {
    if (&tween == this) {
        Log::Error("Sequence.{}: a sequence cannot contain itself", what);
        return false;
    }
    if (!tween.alive_) {
        Log::Warning("Sequence.{}: the tween has already died (killed or finished); add tweens right after making them",
                     what);
        return false;
    }
    // Since CanBuild also refuses a nested sequence, no cycle can arise: with B inside A,
    // B.Append(A) stops because B has a parent.
    if (tween.parent_) {
        Log::Warning("Sequence.{}: the tween is already inside a sequence; a tween can be in one sequence only", what);
        return false;
    }
    if (tween.started_) {
        Log::Warning("Sequence.{}: the tween has already started playing; add tweens right after making them", what);
        return false;
    }
    if (tween.manager_ != manager_) {
        Log::Error("Sequence.{}: the tween belongs to another tween manager", what);
        return false;
    }
    return true;
}

Sequence& Sequence::Append(Tween& tween) {
    if (!CanBuild("Append") || !CanTake(tween, "Append")) return *this;
    // Remembered before Place moves the end. With 2 s of content, a 1 s tween starts at 2 and the
    // end becomes 3; a following Join also starts at 2.
    lastPlaced_ = duration_;
    return Place(duration_, tween, "Append");
}

Sequence& Sequence::Prepend(Tween& tween) {
    if (!CanBuild("Prepend") || !CanTake(tween, "Prepend")) return *this;
    // Makes room first: a 0.5 s tween before 2 s of content moves the old items 0.5 s later and
    // the end to 2.5.
    Shift(LengthOf(tween, "Prepend"));
    lastPlaced_ = 0.0;
    return Place(0.0, tween, "Prepend");
}

Sequence& Sequence::Join(Tween& tween) {
    if (!CanBuild("Join") || !CanTake(tween, "Join")) return *this;
    return Place(lastPlaced_, tween, "Join");
}

Sequence& Sequence::Insert(float seconds, Tween& tween) {
    if (!CanBuild("Insert") || !CanTake(tween, "Insert")) return *this;
    // Written as a negated comparison so that NaN is caught too.
    if (!(seconds >= 0.0f)) {
        Log::Warning("Sequence.Insert: a time of {} seconds is before the start; inserted at 0", seconds);
        seconds = 0.0f;
    }
    lastPlaced_ = seconds;
    return Place(seconds, tween, "Insert");
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!CanBuild("AppendInterval")) return *this;
    if (!(seconds >= 0.0f)) {
        Log::Warning("Sequence.AppendInterval: an interval of {} seconds is not allowed; use 0 or more", seconds);
        return *this;
    }
    // A Join after the interval starts where the interval starts, not where it ends.
    lastPlaced_ = duration_;
    duration_ += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!CanBuild("PrependInterval")) return *this;
    if (!(seconds >= 0.0f)) {
        Log::Warning("Sequence.PrependInterval: an interval of {} seconds is not allowed; use 0 or more", seconds);
        return *this;
    }
    Shift(seconds);
    // Set after Shift, which moves lastPlaced_ along with the items.
    lastPlaced_ = 0.0;
    return *this;
}

double Sequence::LengthOf(Tween& tween, const char* what) {
    if (tween.loops_ < 0 && tween.duration_ > 0.0) {
        Log::Warning("Sequence.{}: an endless tween cannot play inside a sequence; it plays once there", what);
        // Changed on the tween itself, so Prepend, which gets here twice, warns once and sees the
        // same length both times.
        tween.loops_ = 1;
    }
    return tween.delay_ + tween.TotalDuration();
}

Sequence& Sequence::Place(double seconds, Tween& tween, const char* what) {
    const double length = LengthOf(tween, what);
    manager_->Nest(tween, *this);
    InsertItem(Item{seconds, &tween, {}});
    // The end grows only when the tween reaches past it: 1 s placed at 1 in 3 s of content leaves
    // 3.
    duration_ = std::max(duration_, seconds + length);
    return *this;
}

Sequence& Sequence::PlaceCallback(double seconds, Callback&& fn) {
    if (!CanBuild("callback")) return *this;
    if (!fn) {
        Log::Warning("Sequence: an empty callback was given; nothing is added");
        return *this;
    }
    if (!(seconds >= 0.0)) {
        Log::Warning("Sequence.InsertCallback: a time of {} seconds is before the start; inserted at 0", seconds);
        seconds = 0.0;
    }
    // lastPlaced_ stays as it is, so a Join after a callback still lines up with the last placed
    // tween or interval.
    InsertItem(Item{seconds, nullptr, std::move(fn)});
    duration_ = std::max(duration_, seconds);
    return *this;
}

void Sequence::InsertItem(Item&& item) {
    // Kept in start order; items starting together play in the order they were added.
    const auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                                     [](double start, const Item& other) { return start < other.start; });
    items_.insert(at, std::move(item));
}

void Sequence::Shift(double seconds) {
    for (Item& item : items_) item.start += seconds;
    duration_ += seconds;
    lastPlaced_ += seconds;
}

void Sequence::AdoptRoot(Tween& root) {
    for (Item& item : items_) {
        if (!item.tween) continue;
        // Items at every depth point to the same outermost root, so killing that root stops nested
        // sequences as well.
        item.tween->root_ = &root;
        if (item.tween->kind_ == Kind::Sequence) static_cast<Sequence*>(item.tween)->AdoptRoot(root);
    }
}

void Sequence::ResetItems() {
    items_.clear();
    lastPlaced_ = 0.0;
}

// ---- playing ----

void Sequence::MoveSequence(double from, double to, detail::MoveMode mode) {
    started_ = true;
    const double length = duration_;
    const double total = TotalDuration();
    const bool endless = loops_ < 0 && length > 0.0;
    const bool forward = to >= from;
    const double p = detail::SnapEnds(std::clamp(to, 0.0, total), total);

    if (length <= kTimeEpsilon) {
        // Instants only: everything happens on arriving at the start.
        if (forward && from < 0.0) MoveContent(kBeforeStart, 0.0, mode);
        // A later forward move has `from` at 0 or more and does not play the instants again.
        position_ = forward ? 0.0 : std::min(position_, 0.0);
        curLoop_ = 0;
    } else if (forward) {
        // Already at the end: nothing moves and neither onUpdate_ nor onComplete_ runs.
        if (from >= total - kTimeEpsilon) return;
        detail::LoopPoint first{0, kBeforeStart};
        if (from >= 0.0) {
            // A time on a loop border belongs to two loops. With length 2, time 4 is the end of
            // loop 1 and the start of loop 2; curLoop_ tells which one was really played, so the
            // border is neither repeated nor missed.
            first = InCurrentLoop(from, length)
                        ? detail::LoopPoint{curLoop_, std::clamp(from - curLoop_ * length, 0.0, length)}
                        : detail::ForwardPoint(from, length, loops_);
        }
        const detail::LoopPoint last = detail::ForwardPoint(p, length, loops_);
        int loop = first.loop;
        double fromLocal = first.local;
        while (true) {
            const double toLocal = loop == last.loop ? last.local : length;
            MoveLoop(loop, fromLocal, toLocal, mode);
            if (!RootAlive() || loop >= last.loop) break;
            // The jump is even, which keeps the Yoyo direction right. From loop 0 to 100 it adds
            // 98, the step below makes it 99, and loops 99 and 100 are played.
            if (last.loop - loop > kMaxLoopsPerMove) loop += (last.loop - loop - 1) / 2 * 2;
            ++loop;
            if (loopType_ == LoopType::Yoyo) {
                fromLocal = 0.0;  // turns round where it stands
            } else {
                MoveContent(length, 0.0, {false, false});  // back to the start values, quietly
                // Starting before 0 lets callbacks placed at 0 fire again in the new loop. The
                // Yoyo case starts at exactly 0, so a callback at the turning point fires once.
                fromLocal = kBeforeStart;
            }
        }
        curLoop_ = last.loop;
        position_ = p;
    } else {
        if (from <= kTimeEpsilon) return;
        // A `from` beyond the total enters the last loop from past its end, so that items ending
        // or lying exactly there are played back too.
        detail::LoopPoint first{loops_ > 0 ? loops_ - 1 : 0, length + 1.0};
        if (from <= total) {
            first = InCurrentLoop(from, length)
                        ? detail::LoopPoint{curLoop_, std::clamp(from - curLoop_ * length, 0.0, length)}
                        : detail::BackwardPoint(from, length, loops_);
        }
        const detail::LoopPoint last = detail::BackwardPoint(p, length, loops_);
        int loop = first.loop;
        double fromLocal = first.local;
        while (true) {
            const double toLocal = loop == last.loop ? last.local : 0.0;
            MoveLoop(loop, fromLocal, toLocal, mode);
            if (!RootAlive() || loop <= last.loop) break;
            // Even again, as in the forward case: from loop 100 to 0 it subtracts 98, and loops 1
            // and 0 follow.
            if (loop - last.loop > kMaxLoopsPerMove) loop -= (loop - last.loop - 1) / 2 * 2;
            --loop;
            if (loopType_ == LoopType::Yoyo) {
                fromLocal = length;
            } else {
                MoveContent(0.0, length, {false, false});  // to the end values, quietly
                fromLocal = length + 1.0;
            }
        }
        curLoop_ = last.loop;
        position_ = p;
    }
    // The loops above also end when a callback kills the root; no further callback may run then.
    if (!RootAlive()) return;
    const bool arrived = !endless && forward && position_ >= total && from < total - kTimeEpsilon;
    // Set before the callbacks so they see the final state; moving back from the end clears it
    // again.
    complete_ = !endless && position_ >= total;
    if (!mode.events) return;
    if (onUpdate_) onUpdate_();
    // onUpdate_ may have killed the tree, hence the second check. Only a forward move that reaches
    // the end counts as arriving.
    if (arrived && onComplete_ && RootAlive()) onComplete_();
}

// True when `from` lies in the loop the playhead is known to be in (its ends included).
bool Sequence::InCurrentLoop(double from, double length) const {
    return from >= curLoop_ * length - kTimeEpsilon && from <= (curLoop_ + 1) * length + kTimeEpsilon;
}

void Sequence::MoveLoop(int loop, double fromLocal, double toLocal, detail::MoveMode mode) {
    const double length = duration_;
    // Odd loops of a Yoyo run the content backwards: with length 2, loop time 0.5 becomes content
    // time 1.5. Mirroring comes before easing, so the way back follows the same curve.
    const bool reversed = loopType_ == LoopType::Yoyo && (loop & 1);
    // Outside 0..length means "arriving from beyond that end".
    auto content = [&](double local) {
        if (local < 0.0) return reversed ? length + 1.0 : kBeforeStart;
        if (local > length) return reversed ? kBeforeStart : length + 1.0;
        return ContentTime(reversed ? length - local : local);
    };
    MoveContent(content(fromLocal), content(toLocal), mode);
}

double Sequence::ContentTime(double local) const {
    if (ease_ == Ease::Linear) return local;
    // Back curves leave 0..1, and a negative time would read as "before the start". InBack at half
    // time gives about -0.088, which is held at 0. The division is sound because MoveSequence
    // handles near-zero lengths without coming here.
    return duration_ * std::clamp(EaseValue(ease_, local / duration_), 0.0, 1.0);
}

void Sequence::MoveContent(double from, double to, detail::MoveMode mode) {
    if (from == to) return;
    // NOTE: a callback may kill the whole sequence; every item checks the root before going on.
    if (to > from) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            Item& item = items_[i];
            if (!item.tween) {
                // The start is excluded and the end included, so adjoining moves fire a callback
                // once: at 1 s it fires on 0 to 1, not on 1 to 1.5.
                const bool crossed = item.start - from > kTimeEpsilon && item.start - to <= kTimeEpsilon;
                if (crossed && mode.callbacks) item.callback();
            } else {
                Tween& child = *item.tween;
                const double offset = item.start + child.delay_;
                const double childTotal = child.TotalDuration();
                const double a = detail::SnapEnds(from - offset, childTotal);
                const double b = detail::SnapEnds(to - offset, childTotal);
                // Skips a child that had finished before this move or is not reached by it. A
                // zero-length child thus plays only when the move comes from before its start.
                if (a >= childTotal || b < 0.0 || !child.TargetsAlive()) continue;
                // For a child at 1 s with 0.5 s delay, a move from 1 to 2 becomes -0.5 to 0.5, and
                // the negative start is passed as kBeforeStart.
                child.MoveTo(a < 0.0 ? kBeforeStart : a, b, mode);
            }
            if (!RootAlive()) return;
        }
    } else {
        // Last item first, so when several tweens drive the same value, the earliest one sets it
        // last and its start value remains.
        for (std::size_t i = items_.size(); i-- > 0;) {
            Item& item = items_[i];
            if (!item.tween) {
                // The mirror of the forward test: moving from 1.5 back to 1 fires a callback at 1,
                // and going on from 1 does not.
                const bool crossed = from - item.start > kTimeEpsilon && to - item.start <= kTimeEpsilon;
                if (crossed && mode.callbacks) item.callback();
            } else {
                Tween& child = *item.tween;
                const double offset = item.start + child.delay_;
                const double childTotal = child.TotalDuration();
                const double a = detail::SnapEnds(from - offset, childTotal);
                const double b = detail::SnapEnds(to - offset, childTotal);
                // Skips a child already back at its start, or one whose end this move does not get
                // back to.
                if (a <= 0.0 || b > childTotal || !child.TargetsAlive()) continue;
                child.MoveTo(a > childTotal ? childTotal + 1.0 : a, b, mode);
            }
            if (!RootAlive()) return;
        }
    }
}

}  // namespace engine
