#pragma once
// AllocCounter: counts heap allocations made by the process, so benchmarks can report allocations
// per steady frame.

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

}  // namespace bench
