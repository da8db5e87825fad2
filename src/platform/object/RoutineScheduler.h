#pragma once
// RoutineScheduler: runs the routines and delayed calls of components, resuming each when its
// wait is over; a routine dies with its owner's activity.

#include "platform/object/Ref.h"
#include "platform/object/Routine.h"

#include <functional>
#include <vector>

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Component& owner, Routine routine);
    RoutineId Invoke(Component& owner, std::function<void()> fn, float delay, TimeMode mode);
    void Stop(RoutineId id);
    void StopAllOwnedBy(Component& owner);
    bool IsRunning(RoutineId id) const;
    std::size_t count() const;

    // The frame's routine pass (after the frame update) and the end-of-frame pass.
    void Tick();
    void TickEndOfFrame();

    RoutineId StartChild(Routine::Handle parent, Routine child);

private:
    struct Entry {
        RoutineId id = 0;
        Ref<Component> owner;
        Component* ownerRaw = nullptr;  // only for the owner's routine count; never dereferenced dead
        Routine::Handle handle{};
        std::function<void()> callback;
        RoutineWait wait;
        double wakeAt = 0.0;
        std::uint64_t suspendFrame = 0;
        bool done = false;
    };

    RoutineId Add(Component& owner, Routine::Handle handle, std::function<void()> callback);
    void Resume(std::size_t index);
    void Finish(Entry& e);
    bool IsDue(const Entry& e) const;
    void ArmWait(Entry& e, const RoutineWait& wait);
    int FindIndex(RoutineId id) const;
    void Compact();

    std::vector<Entry> entries_;
    std::vector<Routine::Handle> executing_;
    RoutineId nextId_ = 1;
    int ticking_ = 0;
    bool holes_ = false;
};

}  // namespace engine
