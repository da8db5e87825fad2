/*
 * Replaces the global new and delete operators with versions built on malloc, aligned_alloc and
 * free, and adds one to a process-wide atomic for each request. An AllocationCounter stores the
 * total at construction, and Count subtracts it from the current one. Allocations from other
 * threads are therefore included, while frees and direct malloc calls are not.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> g_allocations{0};

void* Allocate(std::size_t size) noexcept {
    // Counted before the attempt, so a failed request counts too. Relaxed order is enough because
    // no other data is published through the counter.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which AllocateOrThrow would take for failure, so zero becomes one
    // byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment for aligned_alloc: 40 bytes at alignment 64 become
    // (40 + 63) / 64 * 64 = 64.
    const std::size_t rounded = (size + a - 1) / a * a;
    return std::aligned_alloc(a, rounded == 0 ? a : rounded);
}

}  // namespace

AllocationCounter::AllocationCounter() : start_(g_allocations.load(std::memory_order_relaxed)) {}
AllocationCounter::~AllocationCounter() = default;
std::size_t AllocationCounter::Count() const {
    return static_cast<std::size_t>(g_allocations.load(std::memory_order_relaxed) - start_);
}

std::uint64_t TotalAllocations() { return g_allocations.load(std::memory_order_relaxed); }

// NOTE: every form is replaced, so that no memory crosses to another allocator.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = AllocateAligned(size, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// Memory from aligned_alloc also goes back through free, so the alignment is not needed here.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
