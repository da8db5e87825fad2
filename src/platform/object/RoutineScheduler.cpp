#include "platform/object/RoutineScheduler.h"

#include "platform/core/Log.h"
#include "platform/object/Component.h"
#include "platform/object/Engine.h"
#include "platform/object/Time.h"

#include <algorithm>
#include <array>
#include <new>

namespace engine {

namespace detail {
namespace {

constexpr std::size_t kFrameGrain = 64;
#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame is its own allocation, so a use after the end is caught.
constexpr std::size_t kPooledClasses = 0;
#else
constexpr std::size_t kPooledClasses = 32;  // frames up to 2 KiB are pooled
#endif

struct FreeFrame {
    FreeFrame* next = nullptr;
};

std::array<FreeFrame*, kPooledClasses + 1>& FreeLists() {
    static std::array<FreeFrame*, kPooledClasses + 1> lists{};
    return lists;
}

std::size_t SizeClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain; }

bool Pooled(std::size_t cls) { return cls > 0 && cls <= kPooledClasses; }

// The size of the newest frame asked for: a sampled routine's.
std::size_t g_lastFrameSize = 0;

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    g_lastFrameSize = size;
    const std::size_t cls = SizeClass(size);
    if (!Pooled(cls)) return ::operator new(size);
    FreeFrame*& head = FreeLists()[cls - 1];
    if (FreeFrame* frame = head) {
        head = frame->next;
        return frame;
    }
    return ::operator new(cls * kFrameGrain);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    const std::size_t cls = SizeClass(size);
    if (!Pooled(cls)) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& head = FreeLists()[cls - 1];
    head = new (frame) FreeFrame{head};
}

void ClaimRoutineFrame(std::size_t size) {
    const std::size_t cls = SizeClass(size);
    if (!Pooled(cls)) return;  // such frames are never pooled: nothing to keep room in
    FreeFrame*& head = FreeLists()[cls - 1];
    head = new (::operator new(cls * kFrameGrain)) FreeFrame{head};
}

// NOTE: when every frame of the class is in use, the claim's room is not given back; the pool then
// keeps one frame more than its claims, as it keeps any frame it grew by.
void ReleaseRoutineFrame(std::size_t size) noexcept {
    const std::size_t cls = SizeClass(size);
    if (!Pooled(cls)) return;
    FreeFrame*& head = FreeLists()[cls - 1];
    if (FreeFrame* frame = head) {
        head = frame->next;
        ::operator delete(frame);
    }
}

void StartFrameSample() noexcept { g_lastFrameSize = 0; }

std::size_t SampleRoutineFrameSize(Routine sample) {
    // The handle goes through here, out of line, so the compiler cannot elide the frame.
    Routine::Handle h = sample.Release();
    if (!h) return 0;
    const std::size_t size = g_lastFrameSize;
    h.destroy();
    return size;
}

}  // namespace detail

void Routine::promise_type::unhandled_exception() {
    Log::Error("a routine threw an exception and was stopped; routines must not throw");
}

void Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> h) {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Child;
    wait.child = Engine::Current().routines().StartChild(h, Routine(child));
    h.promise().wait = std::move(wait);
}

RoutineScheduler::RoutineScheduler() {
    entries_.reserve(256);
    executing_.reserve(16);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) {
        if (e.handle) e.handle.destroy();
    }
}

RoutineId RoutineScheduler::Add(Component& owner, Routine::Handle handle, std::function<void()> callback) {
    Entry e;
    e.id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    e.owner = Ref<Component>(&owner);
    e.ownerRaw = &owner;
    e.handle = handle;
    e.callback = std::move(callback);
    e.suspendFrame = Time::frameCount();
    ++owner.routineCount_;
    entries_.push_back(std::move(e));
    return entries_.back().id;
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    const RoutineId id = Add(owner, h, {});
    Resume(entries_.size() - 1);
    return id;
}

RoutineId RoutineScheduler::Invoke(Component& owner, std::function<void()> fn, float delay, TimeMode mode) {
    const RoutineId id = Add(owner, {}, std::move(fn));
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Seconds;
    wait.mode = mode;
    wait.seconds = delay;
    ArmWait(entries_.back(), wait);
    return id;
}

RoutineId RoutineScheduler::StartChild(Routine::Handle parent, Routine child) {
    for (auto& e : entries_) {
        if (e.handle == parent && !e.done) {
            Component* owner = e.owner.Get();
            if (owner) return Start(*owner, std::move(child));
        }
    }
    return 0;
}

void RoutineScheduler::ArmWait(Entry& e, const RoutineWait& wait) {
    e.wait = wait;
    e.suspendFrame = Time::frameCount();
    if (wait.kind == RoutineWait::Kind::Seconds) {
        e.wakeAt = (wait.mode == TimeMode::Scaled ? Time::time() : Time::unscaledTime()) + wait.seconds;
    }
}

void RoutineScheduler::Resume(std::size_t index) {
    if (entries_[index].callback) {
        // Move the call out first: it may start routines and grow the entry list.
        std::function<void()> fn = std::move(entries_[index].callback);
        Finish(entries_[index]);
        fn();
        return;
    }
    Routine::Handle h = entries_[index].handle;
    const RoutineId id = entries_[index].id;
    executing_.push_back(h);
    h.resume();
    executing_.pop_back();
    // The list may have grown during the resume; find the entry again.
    const int i = FindIndex(id);
    if (i < 0) return;
    Entry& e = entries_[static_cast<size_t>(i)];
    if (e.done) {
        // Stopped from inside its own step: its frame could only be freed now.
        if (e.handle) e.handle.destroy();
        e.handle = {};
        return;
    }
    if (h.done()) {
        Finish(e);
    } else {
        ArmWait(e, h.promise().wait);
    }
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.done) return;
    e.done = true;
    holes_ = true;
    // NOTE: a routine frame that is executing (a stop from inside itself or its children) must
    // not be freed here; Resume frees it when the step returns.
    if (e.handle && std::find(executing_.begin(), executing_.end(), e.handle) == executing_.end()) {
        e.handle.destroy();
        e.handle = {};
    }
    e.callback = nullptr;
    if (e.owner) --e.ownerRaw->routineCount_;
}

int RoutineScheduler::FindIndex(RoutineId id) const {
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

void RoutineScheduler::Stop(RoutineId id) {
    const int i = FindIndex(id);
    if (i >= 0) Finish(entries_[static_cast<size_t>(i)]);
}

void RoutineScheduler::StopAllOwnedBy(Component& owner) {
    for (auto& e : entries_) {
        if (!e.done && e.ownerRaw == &owner && e.owner) Finish(e);
    }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    const int i = FindIndex(id);
    return i >= 0 && !entries_[static_cast<size_t>(i)].done;
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e.done; }));
}

bool RoutineScheduler::IsDue(const Entry& e) const {
    const std::uint64_t frame = Time::frameCount();
    switch (e.wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame: return frame > e.suspendFrame;
        case RoutineWait::Kind::Seconds: {
            const double now = e.wait.mode == TimeMode::Scaled ? Time::time() : Time::unscaledTime();
            return frame > e.suspendFrame && now >= e.wakeAt;
        }
        case RoutineWait::Kind::EndOfFrame: return false;
        case RoutineWait::Kind::Until: return !e.wait.condition || e.wait.condition();
        case RoutineWait::Kind::Child: return !IsRunning(e.wait.child);
    }
    return false;
}

void RoutineScheduler::Tick() {
    ++ticking_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.done) continue;
        if (!e.owner) {
            // The owner was destroyed without telling us (destroyed mid-frame); drop its routine.
            e.ownerRaw = nullptr;
            e.done = true;
            holes_ = true;
            if (e.handle) e.handle.destroy();
            e.handle = {};
            e.callback = nullptr;
            continue;
        }
        if (IsDue(e)) Resume(i);
    }
    --ticking_;
    Compact();
}

void RoutineScheduler::TickEndOfFrame() {
    ++ticking_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.done && e.owner && e.wait.kind == RoutineWait::Kind::EndOfFrame) Resume(i);
    }
    --ticking_;
    Compact();
}

void RoutineScheduler::Compact() {
    if (!holes_ || ticking_ > 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.done; }),
                   entries_.end());
    holes_ = false;
}

}  // namespace engine
