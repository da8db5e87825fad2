/*
 * Replaces this program's global operator new so that allocations made while at least one counter
 * lives raise one shared atomic tally; a counter reports the tally now minus the tally at its
 * construction.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_allocations{0};
std::atomic<int> g_counters{0};
}  // namespace

AllocationCounter::AllocationCounter() : start_(g_allocations.load()) { ++g_counters; }
AllocationCounter::~AllocationCounter() { --g_counters; }
std::size_t AllocationCounter::Count() const { return g_allocations.load() - start_; }

void* operator new(std::size_t size) {
    if (g_counters.load(std::memory_order_relaxed) > 0) ++g_allocations;
    // A null from malloc(0) would look like failure, so zero bytes ask for one.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
