#pragma once
// AllocationCounter: counts heap allocations made while it lives (this test binary replaces the
// global operator new), to check that steady-state paths allocate nothing.

#include <cstddef>

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const;

private:
    std::size_t start_ = 0;
};
