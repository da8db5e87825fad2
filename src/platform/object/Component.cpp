/*
 * Passes component requests on to the World, which handles enabling, and to the engine's routine
 * scheduler. Most calls dereference gameObject_ unchecked, so the component must already be
 * attached to an object.
 */
#include "platform/object/Component.h"

#include "platform/core/Log.h"
#include "platform/object/Engine.h"

namespace engine {

Component::~Component() {
    // A component may be destroyed when no World exists, and then there is nothing to be removed
    // from.
    if (World::Exists()) World::Current().ForgetComponent(*this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool enabled) { World::Current().SetComponentEnabled(*this, enabled); }

// Follows the OnEnable and OnDisable calls, not the enabled_ flag.
bool Component::isActiveAndEnabled() const { return live_; }

RoutineId Component::StartRoutine(Routine routine) {
    if (!gameObject_->activeInHierarchy()) {
        Log::Warning("routine not started: '{}' ({}) is inactive; activate it first", name(), TypeName());
        // Zero stands for a routine that was not started.
        return 0;
    }
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Engine::Current().routines().Stop(id); }

void Component::StopAllRoutines() {
    // The count spares components without routines a trip to the scheduler.
    if (routineCount_ > 0) Engine::Current().routines().StopAllOwnedBy(*this);
}

RoutineId Component::Invoke(std::function<void()> fn, float delay, TimeMode mode) {
    if (!gameObject_->activeInHierarchy()) {
        Log::Warning("delayed call not started: '{}' ({}) is inactive", name(), TypeName());
        return 0;
    }
    return Engine::Current().routines().Invoke(*this, std::move(fn), delay, mode);
}

}  // namespace engine
