#include <cstdlib>
#include <new>

#include "AnimationTestSupport.h"

// Counts heap allocations of this test program while a test asks for it.
namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

namespace {
void* Allocate(std::size_t size) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

// NOTE: every unaligned form is replaced, so that memory never crosses to another allocator.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace animtest;

TEST_F(AnimationTest, SteadyFramesDoNotAllocate) {
    // A runner-like machine: looping clips with events and hooks, cross-fades on triggers.
    auto controller = Controller(R"({
        "parameters": [{"name": "Jump", "type": "Trigger"}, {"name": "RunSpeed", "type": "Float", "default": 1},
                       {"name": "IsMidAir", "type": "Bool"}],
        "states": [
            {"name": "Run", "speedParameter": "RunSpeed", "behaviours": ["RecordingHook"], "clip": {"length": 0.5, "loop": true,
                "curves": [{"path": "Lid", "property": "localPosition", "keys": [[0, 0], [0.25, [0, 1, 0], "Smooth"], [0.5, 0]]},
                           {"path": "Lid", "property": "color.a", "keys": [[0, 1], [0.5, 0]]}],
                "events": [{"time": 0.1, "method": "Ping"}]},
             "transitions": [{"to": "Jump", "conditions": ["Jump"], "duration": 0.1}]},
            {"name": "Jump", "clip": {"length": 0.4, "curves": [{"path": "Lid", "property": "localScale", "keys": [[0, 1], [0.4, 2]]}],
                "events": [{"time": 0.2, "method": "Hit", "arg": 1}]},
             "transitions": [{"to": "Run", "exitTime": 1, "conditions": ["!IsMidAir"], "duration": 0.1}]}]})");
    g_hookLog = nullptr;  // the hook is called but records nothing
    constexpr int kRigs = 20;
    std::vector<Animator*> animators;
    for (int i = 0; i < kRigs; ++i) {
        animators.push_back(Rig(controller));
        lid->AddComponent<Tint>();
        probe->hits[1] = 0;  // the map node exists before counting starts
    }
    auto frame = [&](int n) {
        for (Animator* a : animators) {
            a->SetFloat("RunSpeed", 1.0f + 0.01f * static_cast<float>(n % 7));
            a->SetBool("IsMidAir", n % 40 < 10);
            if (n % 40 == 0) a->SetTrigger("Jump");
        }
        Frames(1, 1.0f / 60.0f);
    };
    for (int n = 0; n < 60; ++n) frame(n);  // binds, reaches every state and transition once

    g_allocations = 0;
    g_counting = true;
    ::operator delete(::operator new(8));  // a call no optimiser may drop
    ASSERT_EQ(g_allocations, 1) << "the counting operator new is in use";
    g_allocations = 0;
    for (int n = 60; n < 660; ++n) frame(n);
    g_counting = false;

    EXPECT_EQ(g_allocations, 0) << "allocations in 600 frames of " << kRigs << " animators";
    EXPECT_GT(probe->pings, 10);
    EXPECT_GT(probe->hits[1], 10);
    EXPECT_EQ(system.animatorCount(), kRigs);
}
