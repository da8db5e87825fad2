#pragma once
// AllocationCounter: counts the heap allocations the program makes while it lives, so tests and
// benchmarks can show that a steady frame makes none.

#include <cstddef>
#include <cstdint>

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations since this counter was made.
    std::size_t Count() const;

private:
    std::uint64_t start_ = 0;
};

// Every allocation since the program started.
std::uint64_t TotalAllocations();
