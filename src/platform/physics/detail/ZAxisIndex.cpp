#include "platform/physics/detail/ZAxisIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

constexpr size_t kExpectedVolumes = 512;
// Past this many out-of-order entries (a recycled stretch of track) a full sort is cheaper.
constexpr int kInsertionSortLimit = 32;
// Past this z-extent a volume is long: longer than any pickup or obstacle, as short as a floor.
constexpr float kLongExtent = 8.0f;
constexpr size_t kExpectedLong = 64;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A volume with a broken transform (NaN) is parked at the far end, where no finite query looks.
void Sanitize(float& minZ, float& maxZ) {
    if (!std::isfinite(minZ) || !std::isfinite(maxZ)) {
        minZ = kInfinity;
        maxZ = kInfinity;
    }
}

}  // namespace

ZAxisIndex::ZAxisIndex() {
    entries_.reserve(kExpectedVolumes);
    long_.reserve(kExpectedLong);
    entryOf_.reserve(kExpectedVolumes);
}

bool ZAxisIndex::IsLong(const Entry& e) { return e.maxZ - e.minZ > kLongExtent; }

void ZAxisIndex::Place(size_t at, const Entry& e) {
    entries_[at] = e;
    if (e.proxy >= 0) entryOf_[static_cast<size_t>(e.proxy)] = static_cast<int>(at);
}

void ZAxisIndex::Renumber(size_t from) {
    for (size_t i = from; i < entries_.size(); ++i) {
        if (entries_[i].proxy >= 0) entryOf_[static_cast<size_t>(entries_[i].proxy)] = static_cast<int>(i);
    }
}

void ZAxisIndex::DropHoles() {
    if (holes_ == 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.proxy < 0; }),
                   entries_.end());
    holes_ = 0;
    Renumber(0);
}

void ZAxisIndex::Add(int proxy, const Aabb& bounds) {
    Entry e{bounds.min.z, bounds.max.z, proxy};
    Sanitize(e.minZ, e.maxZ);
    entryOf_.push_back(0);
    if (IsLong(e)) {
        AddLong(e);
    } else {
        AddShort(e);
    }
}

void ZAxisIndex::AddShort(const Entry& e) {
    entryOf_[static_cast<size_t>(e.proxy)] = static_cast<int>(entries_.size());
    if (!entries_.empty() && e.minZ < entries_.back().minZ) sorted_ = false;
    entries_.push_back(e);
    if (std::isfinite(e.minZ)) longest_ = std::max(longest_, e.maxZ - e.minZ);
}

void ZAxisIndex::AddLong(const Entry& e) {
    long_.push_back(e);
    entryOf_[static_cast<size_t>(e.proxy)] = -static_cast<int>(long_.size());
}

void ZAxisIndex::RemoveLong(size_t at) {
    long_[at] = long_.back();
    long_.pop_back();
    if (at < long_.size()) entryOf_[static_cast<size_t>(long_[at].proxy)] = -1 - static_cast<int>(at);
}

void ZAxisIndex::Remove(int proxy, int movedFrom) {
    const int at = entryOf_[static_cast<size_t>(proxy)];
    if (at >= 0) {
        entries_[static_cast<size_t>(at)].proxy = -1;
        ++holes_;
    } else {
        RemoveLong(static_cast<size_t>(-at - 1));
    }
    if (movedFrom != proxy) {
        const int moved = entryOf_[static_cast<size_t>(movedFrom)];
        EntryAt(moved).proxy = proxy;
        entryOf_[static_cast<size_t>(proxy)] = moved;
    }
    entryOf_.pop_back();
    // Swept once they are half the entries, so each removal pays a constant share.
    if (holes_ * 2 > entries_.size()) DropHoles();
}

void ZAxisIndex::Update(int proxy, const Aabb& bounds) {
    Entry e{bounds.min.z, bounds.max.z, proxy};
    Sanitize(e.minZ, e.maxZ);
    const int where = entryOf_[static_cast<size_t>(proxy)];
    if (where < 0) {
        if (IsLong(e)) {
            long_[static_cast<size_t>(-where - 1)] = e;
            return;
        }
        RemoveLong(static_cast<size_t>(-where - 1));
        AddShort(e);  // at the back: in order, or the pending sort places it
        return;
    }
    if (IsLong(e)) {
        entries_[static_cast<size_t>(where)].proxy = -1;  // a hole, as a removal leaves
        ++holes_;
        AddLong(e);
        if (holes_ * 2 > entries_.size()) DropHoles();
        return;
    }
    size_t at = static_cast<size_t>(where);
    if (std::isfinite(e.minZ)) longest_ = std::max(longest_, e.maxZ - e.minZ);
    if (!sorted_) {
        entries_[at] = e;  // the pending sort places it
        return;
    }
    // Slide it to its place: a moving body passes a few neighbours per step.
    while (at > 0 && entries_[at - 1].minZ > e.minZ) {
        Place(at, entries_[at - 1]);
        --at;
    }
    while (at + 1 < entries_.size() && entries_[at + 1].minZ < e.minZ) {
        Place(at, entries_[at + 1]);
        ++at;
    }
    Place(at, e);
}

void ZAxisIndex::Sort() {
    sorted_ = true;
    DropHoles();  // the sort sees exactly the live entries, as it would without holes
    int descents = 0;
    float longest = 0.0f;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i > 0 && entries_[i].minZ < entries_[i - 1].minZ) ++descents;
        if (std::isfinite(entries_[i].minZ)) longest = std::max(longest, entries_[i].maxZ - entries_[i].minZ);
    }
    longest_ = longest;
    if (descents == 0) return;
    if (descents > kInsertionSortLimit) {
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.minZ < b.minZ; });
        Renumber(0);
        return;
    }
    // Insertion sort: linear when the order barely changed, as it mostly has between steps.
    for (size_t i = 1; i < entries_.size(); ++i) {
        if (!(entries_[i].minZ < entries_[i - 1].minZ)) continue;
        const Entry moving = entries_[i];
        size_t j = i;
        while (j > 0 && moving.minZ < entries_[j - 1].minZ) {
            Place(j, entries_[j - 1]);
            --j;
        }
        Place(j, moving);
    }
}

int ZAxisIndex::LowerBound(float z) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), z,
                                     [](const Entry& e, float v) { return e.minZ < v; });
    return static_cast<int>(it - entries_.begin());
}

}  // namespace engine::detail
