#pragma once
// ZAxisIndex: the sweep-and-prune axis of the physics world. Volumes sorted by the low end of
// their bounds on z (the track's long axis), so a query visits only the volumes whose z-range
// meets its own. Kept sorted by insertion sort, cheap while the order barely changes step to step.
// Long volumes (a floor under the whole track) sit in a short list of their own, scanned whole, so
// they do not make every query start its scan far back.

#include "platform/physics/detail/WorldShape.h"

#include <vector>

namespace engine::detail {

class ZAxisIndex {
public:
    ZAxisIndex();

    // Proxies are numbered densely: `proxy` is always the next number.
    void Add(int proxy, const Aabb& bounds);
    // `proxy` left and the last one, `movedFrom`, took its number.
    void Remove(int proxy, int movedFrom);
    void Update(int proxy, const Aabb& bounds);

    // Calls fn(proxy) for every volume whose z-range meets [minZ, maxZ].
    template <class Fn>
    void Query(float minZ, float maxZ, Fn&& fn) {
        if (!sorted_) Sort();
        for (const Entry& e : long_) {
            if (e.minZ <= maxZ && e.maxZ >= minZ) fn(e.proxy);
        }
        const int first = LowerBound(minZ - longest_);
        const int n = static_cast<int>(entries_.size());
        for (int i = first; i < n && entries_[static_cast<size_t>(i)].minZ <= maxZ; ++i) {
            const Entry& e = entries_[static_cast<size_t>(i)];
            if (e.maxZ >= minZ && e.proxy >= 0) fn(e.proxy);
        }
    }

    int size() const { return static_cast<int>(entries_.size() - holes_ + long_.size()); }
    // The volumes it has room for without growing.
    std::size_t capacity() const { return entries_.capacity() + long_.capacity(); }

private:
    struct Entry {
        float minZ = 0.0f;
        float maxZ = 0.0f;
        int proxy = -1;
    };
    static bool IsLong(const Entry& e);
    Entry& EntryAt(int at) { return at >= 0 ? entries_[static_cast<size_t>(at)] : long_[static_cast<size_t>(-at - 1)]; }
    void AddShort(const Entry& e);
    void AddLong(const Entry& e);
    void RemoveLong(size_t at);
    void Sort();
    void Place(size_t at, const Entry& e);
    void Renumber(size_t from);
    void DropHoles();
    int LowerBound(float z) const;

    // NOTE: a removed volume's entry stays in place as a hole (proxy -1, its z kept so the order
    // holds) until DropHoles, so removal costs no shift of the entries behind it.
    std::vector<Entry> entries_;
    size_t holes_ = 0;
    std::vector<Entry> long_;   // unordered
    std::vector<int> entryOf_;  // by proxy: where its entry is; -1 - i for long_[i]
    // NOTE: at least the longest z-extent (it may overstate after a volume shrinks or leaves):
    // how far back from a query's low end the scan must start.
    float longest_ = 0.0f;
    bool sorted_ = true;
};

}  // namespace engine::detail
