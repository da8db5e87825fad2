#pragma once
// TransformChanges: what tells readers of many transforms which of them changed. A stamp that grows
// whenever any world placement goes stale, and a journal of the watched transforms whose placement
// relative to their root (or carrier) changed, so a reader can re-read just those.

#include <cstdint>
#include <vector>

namespace engine {

class Transform;

class TransformChanges {
public:
    static std::uint64_t stamp() { return stamp_; }
    static void Note() { ++stamp_; }

    // NOTE: a watched transform (one with a watch slot) is journaled at most once until the next
    // Drain when it moves, turns, scales or changes parent, or an ancestor below its nearest carrier
    // (or root) does so or that one turns or scales. A root or carrier that only moves journals just
    // itself: what hangs under it just moves along.
    // Off while nobody reads the journal.
    static void SetJournaling(bool on);
    static bool journaling() { return journaling_; }
    // Calls fn(Transform&) for each journaled transform and empties the journal.
    template <class Fn>
    static void Drain(Fn&& fn) {
        // Entries are taken from the back, so fn may journal more (it rarely does) safely.
        while (!journal_.empty()) fn(TakeLast());
    }
    static bool empty() { return journal_.empty(); }

private:
    friend class Transform;
    static void Add(Transform& t);
    static void Remove(Transform& t);
    static Transform& TakeLast();

    static inline std::uint64_t stamp_ = 1;
    static inline bool journaling_ = false;
    static inline std::vector<Transform*> journal_;
};

}  // namespace engine
