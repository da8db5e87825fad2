#pragma once
// Routine: a coroutine run by the engine across frames (waits on game time, real time, the end of
// the frame, the next frame, a condition or another routine).

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

enum class TimeMode { Scaled, Realtime };

using RoutineId = std::uint32_t;

struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    TimeMode mode = TimeMode::Scaled;
    double seconds = 0.0;
    std::function<bool()> condition;
    RoutineId child = 0;
};

namespace detail {
// Coroutine frames come from free lists by size class and go back to them, so a routine started
// in a steady frame (a slide, a pause) reuses the frame of one that has ended.
// NOTE: main thread only, like every routine; the lists give memory back only as a claim ends.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
// Room for one more frame of `size` bytes kept in its list, and given back (a size of 0 is none).
void ClaimRoutineFrame(std::size_t size);
void ReleaseRoutineFrame(std::size_t size) noexcept;
}  // namespace detail

class Routine {
public:
    struct promise_type {
        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeRoutineFrame(frame, size); }

        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Awaiting a routine runs it as a child; the parent goes on when the child ends.
        struct ChildAwaiter {
            std::coroutine_handle<promise_type> child;
            bool await_ready() const noexcept { return !child; }
            void await_suspend(std::coroutine_handle<promise_type> h);
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& child);
        template <class A>
        A&& await_transform(A&& awaitable) { return std::forward<A>(awaitable); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{child.Release()};
}

namespace detail {
// The frame size of an unstarted routine made since StartFrameSample, which is destroyed; 0 when
// none was allocated (an elided frame).
void StartFrameSample() noexcept;
std::size_t SampleRoutineFrameSize(Routine sample);
}  // namespace detail

namespace detail {
template <class Derived>
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = static_cast<const Derived*>(this)->Wait(); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// co_await NextFrame{}: resume in the next frame's routine pass.
namespace detail {
inline RoutineWait MakeWait(RoutineWait::Kind kind, TimeMode mode = TimeMode::Scaled, double seconds = 0.0) {
    RoutineWait w;
    w.kind = kind;
    w.mode = mode;
    w.seconds = seconds;
    return w;
}
}  // namespace detail

struct NextFrame : detail::WaitAwaiter<NextFrame> {
    RoutineWait Wait() const { return detail::MakeWait(RoutineWait::Kind::NextFrame); }
};

struct WaitForSeconds : detail::WaitAwaiter<WaitForSeconds> {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    RoutineWait Wait() const { return detail::MakeWait(RoutineWait::Kind::Seconds, TimeMode::Scaled, seconds); }
};

struct WaitForSecondsRealtime : detail::WaitAwaiter<WaitForSecondsRealtime> {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    RoutineWait Wait() const { return detail::MakeWait(RoutineWait::Kind::Seconds, TimeMode::Realtime, seconds); }
};

struct WaitForEndOfFrame : detail::WaitAwaiter<WaitForEndOfFrame> {
    RoutineWait Wait() const { return detail::MakeWait(RoutineWait::Kind::EndOfFrame); }
};

// NOTE: GCC 12 destroys a temporary awaitable twice when a lambda is built inside the co_await
// expression (`co_await WaitUntil([&]{...})`): name it first (`WaitUntil w(...); co_await w;`).
struct WaitUntil : detail::WaitAwaiter<WaitUntil> {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    RoutineWait Wait() const {
        RoutineWait w = detail::MakeWait(RoutineWait::Kind::Until);
        w.condition = condition;
        return w;
    }
};

}  // namespace engine
