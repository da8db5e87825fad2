#pragma once
// AllocationCount: heap allocations made so far by this test program.

#include <cstdint>

namespace engine::testing {
std::uint64_t AllocationCount();
}
