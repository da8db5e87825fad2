#pragma once
// RoutineFrameClaim: room in the routine frame pool for one routine that its owner runs now and
// then, made when the owner is built, so that starting that routine in a run never grows the pool.

#include "platform/object/Routine.h"

#include <cstddef>
#include <utility>

namespace engine {

class RoutineFrameClaim {
public:
    RoutineFrameClaim() = default;
    // Sized from the frame of the routine `make` returns, which is destroyed unstarted.
    template <class Make>
    static RoutineFrameClaim For(Make&& make) {
        detail::StartFrameSample();
        return RoutineFrameClaim(detail::SampleRoutineFrameSize(make()));
    }
    ~RoutineFrameClaim();
    RoutineFrameClaim(RoutineFrameClaim&& o) noexcept : size_(std::exchange(o.size_, 0)) {}
    RoutineFrameClaim& operator=(RoutineFrameClaim&& o) noexcept;
    RoutineFrameClaim(const RoutineFrameClaim&) = delete;
    RoutineFrameClaim& operator=(const RoutineFrameClaim&) = delete;

    // The claimed frame's size; 0 for no claim.
    std::size_t size() const { return size_; }

private:
    explicit RoutineFrameClaim(std::size_t size);
    std::size_t size_ = 0;
};

}  // namespace engine
