/*
 * Each pool claim is matched by one release: moving hands the size over, and zero marks an object
 * that holds no room.
 */
#include "platform/object/RoutineFrameClaim.h"

namespace engine {

RoutineFrameClaim::RoutineFrameClaim(std::size_t size) : size_(size) { detail::ClaimRoutineFrame(size_); }

RoutineFrameClaim::~RoutineFrameClaim() { detail::ReleaseRoutineFrame(size_); }

RoutineFrameClaim& RoutineFrameClaim::operator=(RoutineFrameClaim&& o) noexcept {
    if (this != &o) {
        detail::ReleaseRoutineFrame(size_);
        size_ = std::exchange(o.size_, 0);
    }
    return *this;
}

}  // namespace engine
