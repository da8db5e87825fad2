#include "platform/physics/detail/ZAxisIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

constexpr size_t kExpectedVolumes = 512;
// Past this many out-of-order entries (a recycled stretch of track) a full sort is cheaper.
constexpr int kInsertionSortLimit = 32;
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
    entryOf_.reserve(kExpectedVolumes);
}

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
    entryOf_.push_back(static_cast<int>(entries_.size()));
    if (!entries_.empty() && e.minZ < entries_.back().minZ) sorted_ = false;
    entries_.push_back(e);
    if (std::isfinite(e.minZ)) longest_ = std::max(longest_, e.maxZ - e.minZ);
}

void ZAxisIndex::Remove(int proxy, int movedFrom) {
    const auto at = static_cast<size_t>(entryOf_[static_cast<size_t>(proxy)]);
    entries_[at].proxy = -1;
    ++holes_;
    if (movedFrom != proxy) {
        const int moved = entryOf_[static_cast<size_t>(movedFrom)];
        entries_[static_cast<size_t>(moved)].proxy = proxy;
        entryOf_[static_cast<size_t>(proxy)] = moved;
    }
    entryOf_.pop_back();
    // Swept once they are half the entries, so each removal pays a constant share.
    if (holes_ * 2 > entries_.size()) DropHoles();
}

void ZAxisIndex::Update(int proxy, const Aabb& bounds) {
    size_t at = static_cast<size_t>(entryOf_[static_cast<size_t>(proxy)]);
    Entry e{bounds.min.z, bounds.max.z, proxy};
    Sanitize(e.minZ, e.maxZ);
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
