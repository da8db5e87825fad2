#pragma once
// TransformChanges: a stamp that grows whenever any transform's world placement goes stale, so a
// reader of many world matrices can tell at once that none changed since it last read them.

#include <cstdint>

namespace engine {

class TransformChanges {
public:
    static std::uint64_t stamp() { return stamp_; }
    static void Note() { ++stamp_; }

private:
    static inline std::uint64_t stamp_ = 1;
};

}  // namespace engine
