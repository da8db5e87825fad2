/*
 * Pools tweens and sequences, and advances the running ones by walking one list by index on each
 * update. Activation appends an entry that pairs a tween with its generation; death or nesting
 * makes the entry stale, and walks skip it until compaction drops it. Operations that may run
 * callbacks hold the tween in a BusyScope, so a restart or completion asked for meanwhile becomes
 * a flag that Settle acts on when the outermost scope closes. A second set of lists, linked by
 * slot number and headed by target index, finds the tweens on one object without a walk of the
 * whole list.
 */
#include "platform/tween/TweenManager.h"

#include "platform/core/Log.h"
#include "platform/object/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/detail/TweenTime.h"

#include <algorithm>

namespace engine {

namespace {

TweenManager* g_instance = nullptr;
// Shared by every manager, so a handle kept across a manager's life never names a newer tween.
std::uint32_t g_nextGeneration = 1;

constexpr std::size_t kInitialTweens = 64;
constexpr std::size_t kInitialSequences = 16;
constexpr std::size_t kMinGrowth = 16;

// Steps over 0 when the 32-bit counter wraps, because generation 0 stands for an empty handle.
std::uint32_t NextGeneration() {
    if (g_nextGeneration == 0) g_nextGeneration = 1;
    return g_nextGeneration++;
}

}  // namespace

// Holds a tween while its callbacks may run: a kill from inside only marks it, and the deferred
// work (release to the pool, a restart or completion asked for from a callback) runs on the way out.
class TweenManager::BusyScope {
public:
    // Scopes on one tween nest, for example when a kill callback runs inside a step. Just the last
    // one to close brings the count back to 0 and settles the tween.
    BusyScope(TweenManager& manager, Tween& tween) : manager_(manager), tween_(tween) { ++tween_.busy_; }
    ~BusyScope() {
        if (--tween_.busy_ == 0) manager_.Settle(tween_);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TweenManager& manager_;
    Tween& tween_;
};

TweenManager::TweenManager() {
    if (g_instance) Log::Warning("a second TweenManager was made; the newest one now runs Tweens");
    g_instance = this;
    FollowRegistryGrowth();
    Reserve(kInitialTweens, kInitialSequences);
}

TweenManager::~TweenManager() {
    // An older manager destroyed after a newer one was made must leave the newer one installed.
    if (g_instance == this) g_instance = nullptr;
}

TweenManager* TweenManager::Instance() { return g_instance; }

// ---- pools ----

void TweenManager::Reserve(std::size_t tweens, std::size_t sequences) {
    // The arguments are totals, not additions: asking for 100 tweens with 64 in the pool adds a
    // block of 36.
    if (tweens > tweenCount_) GrowTweens(tweens - tweenCount_);
    if (sequences > sequenceCount_) GrowSequences(sequences - sequenceCount_);
}

void TweenManager::GrowTweens(std::size_t count) {
    // Each block is a separate array that is not resized, so the pointers held in slots_ and the
    // free list stay valid as the pool grows.
    auto block = std::make_unique<Tween[]>(count);
    tweenCount_ += count;
    freeTweens_.reserve(tweenCount_);
    // Handed out from the back of the free list: push in reverse so the block is used in order.
    for (std::size_t i = count; i-- > 0;) freeTweens_.push_back(&block[i]);
    for (std::size_t i = 0; i < count; ++i) AddSlot(block[i]);
    tweenBlocks_.push_back(std::move(block));
    ReserveLists();
}

void TweenManager::GrowSequences(std::size_t count) {
    auto block = std::make_unique<Sequence[]>(count);
    sequenceCount_ += count;
    freeSequences_.reserve(sequenceCount_);
    for (std::size_t i = count; i-- > 0;) freeSequences_.push_back(&block[i]);
    for (std::size_t i = 0; i < count; ++i) AddSlot(block[i]);
    sequenceBlocks_.push_back(std::move(block));
    ReserveLists();
}

// Tweens and sequences share one numbering. A slot is the position in both slots_ and links_, so
// the two must grow together.
void TweenManager::AddSlot(Tween& t) {
    t.manager_ = this;
    t.slot_ = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(&t);
    links_.emplace_back();
}

void TweenManager::ReserveLists() {
    // Killed entries linger until the end of a step, so the list can briefly hold more than the pool.
    active_.reserve(2 * slots_.size());
    killing_.reserve(slots_.size());
}

Tween& TweenManager::NewTween() {
    // Grows by half, but by at least 16: 64 tweens gain 32, while a pool of 16 would gain 16
    // rather than 8.
    if (freeTweens_.empty()) GrowTweens(std::max(kMinGrowth, tweenCount_ / 2));
    Tween& t = *freeTweens_.back();
    freeTweens_.pop_back();
    return Activate(t);
}

Sequence& TweenManager::NewSequence() {
    if (freeSequences_.empty()) GrowSequences(std::max(kMinGrowth, sequenceCount_ / 2));
    Sequence& s = *freeSequences_.back();
    freeSequences_.pop_back();
    Activate(s);
    // Set after Activate, which has just written the default ease and would overwrite this.
    s.ease_ = Ease::Linear;
    return s;
}

Tween& TweenManager::Activate(Tween& t) {
    t.alive_ = true;
    t.playing_ = true;
    t.generation_ = NextGeneration();
    // Rises in the order entries are appended to active_, so Kill can restore that order from the
    // slot alone.
    links_[t.slot_].activation = ++activations_;
    t.ease_ = defaultEase_;
    t.timeMode_ = defaultTimeMode_;
    // Room is reclaimed just when the push would reallocate, and not during a walk, since
    // compaction shifts entries under the walker's index. In a walk the vector grows instead.
    if (active_.size() == active_.capacity() && staleEntries_ > 0 && walking_ == 0) Compact();
    active_.push_back({&t, t.generation_});
    return t;
}

// Death gives the tween a new generation; nesting keeps the generation but sets a parent, so both
// have to be tested.
bool TweenManager::IsStale(const Entry& e) const {
    return e.tween->generation_ != e.generation || e.tween->parent_ != nullptr;
}

void TweenManager::Compact() {
    // remove_if keeps the survivors in order, so tweens go on being stepped in the order they were
    // activated.
    active_.erase(std::remove_if(active_.begin(), active_.end(), [this](const Entry& e) { return IsStale(e); }),
                  active_.end());
    staleEntries_ = 0;
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (const Entry& e : active_) {
        if (!IsStale(e)) ++count;
    }
    return count;
}

// The slot finds the pooled object and the generation tells whether it is still in the same use,
// so a handle to an earlier use gets null.
Tween* TweenManager::Resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= slots_.size() || generation == 0) return nullptr;
    Tween* t = slots_[slot];
    return t->generation_ == generation && t->alive_ ? t : nullptr;
}

// ---- stepping ----

void TweenManager::OnUpdate() { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    FollowRegistryGrowth();
    // NOTE: tweens made during the step are appended and first stepped next frame.
    ++walking_;
    const double scaled = scaledDelta;
    const double unscaled = unscaledDelta;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a callback that makes a tween can reallocate active_ and leave a
        // reference dangling.
        const Entry e = active_[i];
        if (IsStale(e)) continue;
        Tween& t = *e.tween;
        // Tested before playing_, so that a paused tween whose target is gone is cleaned up too.
        if (!t.TargetsAlive()) {
            KillSilently(t);
            continue;
        }
        if (!t.playing_) continue;
        const double delta = t.timeMode_ == TimeMode::Realtime ? unscaled : scaled;
        // StepPlain gets the first try; when it returns false, the tween goes through the full
        // Step under a busy scope. A delta of 0 leaves the tween as it is.
        if (delta > 0.0 && !t.StepPlain(delta)) Step(t, delta);
    }
    --walking_;
    if (staleEntries_ > 0 && walking_ == 0) Compact();
}

void TweenManager::Step(Tween& t, double delta) {
    // The early returns below also close this scope, and that is where finishedNow_ is acted on.
    BusyScope busy(*this, t);
    // The delay counts down in forward play alone. With 0.1 left and a delta of 0.25, the delay
    // ends and the remaining 0.15 moves the tween in this same step.
    if (!t.backwards_ && t.delayLeft_ > 0.0) {
        if (delta < t.delayLeft_ - detail::kTimeEpsilon) {
            t.delayLeft_ -= delta;
            return;
        }
        delta = std::max(0.0, delta - t.delayLeft_);
        t.delayLeft_ = 0.0;
    }
    const double from = t.position_;
    const detail::MoveMode update{true, true};
    if (t.backwards_) {
        if (from <= detail::kTimeEpsilon) {
            t.finishedNow_ = true;  // back at the start
            return;
        }
        t.MoveTo(from, std::max(0.0, from - delta), update);
        // A callback run by the move may have killed the tween, so alive_ is read again before it
        // is marked as finished.
        if (t.alive_ && t.position_ <= 0.0) t.finishedNow_ = true;
    } else {
        const double total = t.TotalDuration();
        if (from >= total - detail::kTimeEpsilon) return;
        // The inner max makes a position below 0 count as 0, so the first step after a restart
        // advances by the whole delta; the outer min stops at the end.
        t.MoveTo(from, std::min(total, std::max(from, 0.0) + delta), update);
        if (t.alive_ && t.complete_) t.finishedNow_ = true;
    }
}

// Handles one request per call, in this order: death, restart, completion, kill, natural finish. A
// restart cancels the others. A completion leaves pendingKill_ set, so the scope inside
// CompleteTween comes back here on closing and carries out the kill.
void TweenManager::Settle(Tween& t) {
    if (!t.alive_) {
        Release(t);
        return;
    }
    if (t.pendingRestart_) {
        // Cleared before the call, because RestartTween opens its own scope and closing it
        // re-enters Settle; a flag still set would repeat the restart without end.
        t.pendingRestart_ = t.pendingComplete_ = t.pendingKill_ = t.finishedNow_ = false;
        RestartTween(t);
        return;
    }
    if (t.pendingComplete_) {
        const bool withCallbacks = t.pendingCompleteCallbacks_;
        t.pendingComplete_ = t.pendingCompleteCallbacks_ = false;
        CompleteTween(t, withCallbacks);
        return;
    }
    if (t.pendingKill_) {
        t.pendingKill_ = t.finishedNow_ = false;
        KillTween(t, false);
        return;
    }
    if (t.finishedNow_) {
        t.finishedNow_ = false;
        if (t.autoKill_) {
            KillTween(t, false);
        } else {
            // Without autoKill_ the tween stays alive but paused, so its handles still resolve and
            // it can be restarted.
            t.playing_ = false;
        }
    }
}

// The generation changes at once, so handles and list entries stop matching before the kill
// callback runs and before the object returns to the pool.
void TweenManager::MarkDead(Tween& t) {
    t.alive_ = false;
    t.generation_ = NextGeneration();
    // A nested tween's entry was already counted when Nest set its parent.
    if (!t.parent_) ++staleEntries_;
}

// Returns a tween to its pool, and a sequence together with its items, recursively. The target
// list is left first, while target_ still tells which list the tween is in. Items are marked dead
// on the way, since handles to them may still be held.
void TweenManager::Release(Tween& t) {
    Retarget(t, {});
    if (t.kind_ == Tween::Kind::Sequence) {
        auto& sequence = static_cast<Sequence&>(t);
        for (Sequence::Item& item : sequence.items_) {
            if (!item.tween) continue;
            MarkDead(*item.tween);
            Release(*item.tween);
        }
        sequence.ResetItems();
        t.ResetForPool();
        freeSequences_.push_back(&sequence);
    } else {
        t.ResetForPool();
        freeTweens_.push_back(&t);
    }
}

void TweenManager::Nest(Tween& child, Sequence& parent) {
    child.parent_ = &parent;
    child.root_ = parent.root_;
    // The children of a nested sequence copied its earlier root_ when they were nested, so they
    // need the new one as well.
    if (child.kind_ == Tween::Kind::Sequence) static_cast<Sequence&>(child).AdoptRoot(*parent.root_);
    ++staleEntries_;  // its entry in the running list is dropped at the next compaction
}

// The target table grows with the registry, in the frame that made the objects (a segment laid, a
// scene built), not later in a quiet frame when one of them is first tweened.
void TweenManager::FollowRegistryGrowth() {
    const std::size_t capacity = ObjectRegistry::SlotCapacity();
    if (byTarget_.size() < capacity) byTarget_.resize(capacity, TargetLink::kNone);
}

// Unlinks the tween from its old target's list and puts it at the head of the new one; index 0
// means no target and no list. If slot 5 and then slot 9 are set on the same target, the head is
// 9, its next is 5, and the prev of 5 is 9.
void TweenManager::Retarget(Tween& t, ObjectHandle target) {
    constexpr std::uint32_t kNone = TargetLink::kNone;
    TargetLink& link = links_[t.slot_];
    if (t.target_.index != 0) {
        if (link.prev != kNone) {
            links_[link.prev].next = link.next;
        } else if (t.target_.index < byTarget_.size() && byTarget_[t.target_.index] == t.slot_) {
            byTarget_[t.target_.index] = link.next;
        }
        if (link.next != kNone) links_[link.next].prev = link.prev;
        link.prev = link.next = kNone;
    }
    t.target_ = target;
    if (target.index == 0) return;
    if (target.index >= byTarget_.size()) {
        byTarget_.resize(std::max<std::size_t>(target.index + 1, ObjectRegistry::SlotCapacity()), kNone);
    }
    std::uint32_t& head = byTarget_[target.index];
    link.next = head;
    if (head != kNone) links_[head].prev = t.slot_;
    head = t.slot_;
}

// ---- operations ----

void TweenManager::KillTween(Tween& t, bool complete) {
    if (!t.alive_) return;
    if (t.parent_) {
        Log::Warning("Tween.Kill: the tween is inside a sequence; kill the sequence instead");
        return;
    }
    if (complete) {
        // Both flags are needed: Settle completes the tween first, and the settling after that
        // completion then kills it.
        if (t.busy_ > 0) {
            t.pendingComplete_ = true;
            t.pendingKill_ = true;
            return;
        }
        CompleteTween(t, false);
        // With autoKill_ set, completing has already killed the tween and run its kill callback,
        // which must not run twice.
        if (!t.alive_) return;
    }
    // The scope keeps the object out of the pool while onKill_ runs. As the tween is already
    // marked dead by then, a kill from inside the callback returns at once.
    BusyScope busy(*this, t);
    MarkDead(t);
    if (t.onKill_) t.onKill_();
}

void TweenManager::KillSilently(Tween& t) {
    if (!t.alive_) return;
    MarkDead(t);
    // A busy tween is left for its open scope, which finds it dead and releases it.
    if (t.busy_ == 0) Release(t);
}

void TweenManager::CompleteTween(Tween& t, bool withCallbacks) {
    if (!t.alive_) return;
    if (t.parent_) {
        Log::Warning("Tween.Complete: the tween is inside a sequence; complete the sequence instead");
        return;
    }
    if (!t.TargetsAlive()) {
        KillSilently(t);
        return;
    }
    if (t.busy_ > 0) {
        t.pendingComplete_ = true;
        // If several requests arrive while the tween is busy, one that wants callbacks is enough
        // to get them.
        t.pendingCompleteCallbacks_ = t.pendingCompleteCallbacks_ || withCallbacks;
        return;
    }
    BusyScope busy(*this, t);
    // Negative loops_ means no end. With a duration of 0 there is no loop length to advance by, so
    // such a tween takes the ordinary path.
    const bool endless = t.loops_ < 0 && t.duration_ > 0.0;
    t.delayLeft_ = 0.0;
    t.finishedNow_ = true;
    if (!endless) {
        if (!t.complete_) t.MoveTo(t.position_, t.TotalDuration(), {withCallbacks, true});
        return;
    }
    // An endless tween ends with the loop it is in.
    const int loop = t.position_ <= 0.0 ? 0 : detail::ForwardPoint(t.position_, t.duration_, -1).loop;
    // With a duration of 2 and loop index 2, the move goes to 6, the end of that loop.
    t.MoveTo(t.position_, (loop + 1) * t.duration_, {withCallbacks, true});
    if (!t.alive_) return;
    t.complete_ = true;
    if (t.onComplete_) t.onComplete_();
}

void TweenManager::RestartTween(Tween& t) {
    if (!t.alive_) return;
    if (t.parent_) {
        Log::Warning("Tween.Restart: the tween is inside a sequence; restart the sequence instead");
        return;
    }
    if (!t.TargetsAlive()) {
        KillSilently(t);
        return;
    }
    if (t.busy_ > 0) {
        t.pendingRestart_ = true;
        return;
    }
    BusyScope busy(*this, t);
    // Rewinds through MoveTo with callbacks off; a tween that has not started has nothing to undo.
    if (t.started_ && t.position_ > 0.0) t.MoveTo(t.position_, 0.0, {false, false});
    t.position_ = detail::kBeforeStart;
    t.curLoop_ = 0;
    t.complete_ = false;
    t.delayLeft_ = t.delay_;
    t.backwards_ = false;
    t.playing_ = true;
    t.finishedNow_ = false;
}

int TweenManager::Kill(ObjectHandle target, bool complete) {
    if (target.index == 0 || target.index >= byTarget_.size()) return 0;
    // NOTE: only what was running before, in the running list's order: completing may start new
    // tweens, and callbacks see the order a walk of the whole list gives.
    const std::size_t first = killing_.size();
    for (std::uint32_t s = byTarget_[target.index]; s != TargetLink::kNone; s = links_[s].next) {
        Tween* t = slots_[s];
        // The list is found by index alone, so the whole handle is compared to leave out tweens
        // set on another object with the same index.
        if (t->alive_ && !t->parent_ && t->target_ == target) killing_.push_back({t, t->generation_});
    }
    // The target list has the latest set first. Activations 7, 3 and 5 are visited as 3, 5, 7.
    std::sort(killing_.begin() + static_cast<std::ptrdiff_t>(first), killing_.end(), [this](const Entry& a, const Entry& b) {
        return links_[a.tween->slot_].activation < links_[b.tween->slot_].activation;
    });
    int killed = 0;
    ++walking_;
    // A Kill made from a callback stacks its entries above these and trims them off before it
    // returns, so the size is the same again at each test.
    for (std::size_t i = first; i < killing_.size(); ++i) {
        const Entry e = killing_[i];
        // An earlier callback in this loop may have killed, nested or retargeted this tween since
        // it was gathered.
        if (IsStale(e) || !(e.tween->target_ == target)) continue;
        KillTween(*e.tween, complete);
        ++killed;
    }
    --walking_;
    killing_.resize(first);
    return killed;
}

template <class Match>
int TweenManager::KillMatching(Match&& match, bool complete) {
    int killed = 0;
    // NOTE: by index, and only what was running before: completing may start new tweens.
    ++walking_;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry e = active_[i];
        if (IsStale(e) || !match(*e.tween)) continue;
        KillTween(*e.tween, complete);
        // Counts requests: a busy tween asked to complete is just flagged here, and dies when its
        // scope closes.
        ++killed;
    }
    --walking_;
    return killed;
}

int TweenManager::KillById(int id, bool complete) {
    return KillMatching([id](const Tween& t) { return t.id_ == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillMatching([](const Tween&) { return true; }, complete);
}

// Paused tweens count too, as playing_ is not consulted; tweens nested in a sequence do not.
bool TweenManager::IsTweening(ObjectHandle target) const {
    if (target.index == 0 || target.index >= byTarget_.size()) return false;
    for (std::uint32_t s = byTarget_[target.index]; s != TargetLink::kNone; s = links_[s].next) {
        const Tween* t = slots_[s];
        if (t->alive_ && !t->parent_ && t->target_ == target) return true;
    }
    return false;
}

}  // namespace engine
