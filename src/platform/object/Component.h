#pragma once
// Component: a behaviour or datum attached to a GameObject, called by the engine through the
// lifecycle hooks below in the frame order of the engine loop.

#include "platform/object/ComponentType.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"
#include "platform/object/UpdatePhase.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;
class Collider;

// Declares the type name a component is known by in assets and error messages.
#define LANES_COMPONENT(ClassName)                                          \
public:                                                                     \
    static constexpr std::string_view StaticTypeName() { return #ClassName; } \
    std::string_view TypeName() const override { return #ClassName; }      \
                                                                            \
private:

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual std::string_view TypeName() const { return "Component"; }
    // The concrete class's id (ComponentType), or ComponentType::kUnknown.
    std::uint16_t typeId() const { return typeId_; }
    // Data-only components (transforms, renderers, volumes) are kept out of the update lists.
    virtual bool ReceivesUpdates() const { return true; }
    // What play makes of the component: renderers are only drawn and bookkeeping is never looked
    // at, so the pose of parts that carry nothing else matters only when something draws.
    enum class PlayRole : std::uint8_t { Steers, Drawn, Bookkeeping };
    virtual PlayRole playRole() const { return PlayRole::Steers; }

    template <class T>
    T* GetComponent() const;

    // Runs the routine up to its first wait at once; it is stopped when this object is deactivated
    // or destroyed. Refused (with a warning) while the object is inactive.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Calls `fn` after `delay` seconds of game time (or real time); stopped like a routine.
    RoutineId Invoke(std::function<void()> fn, float delay, TimeMode mode = TimeMode::Scaled);

    // Lifecycle, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnParticleCollision(GameObject& /*other*/) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    friend class ComponentType;

    GameObject* gameObject_ = nullptr;
    std::uint16_t typeId_ = ComponentType::kUnknown;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable called and not yet OnDisable
    bool inStartQueue_ = false;
    int liveIndex_ = -1;
    int routineCount_ = 0;
    // NOTE: set from the class the component was made as; a component made otherwise is called in all.
    std::uint8_t phases_ = (1u << kUpdatePhaseCount) - 1;
    int phaseIndex_[kUpdatePhaseCount] = {-1, -1, -1};
};

namespace detail {
// Whether a class's member is its own (or a base's below Component) rather than Component's.
constexpr bool Overrides(void (Component::*)()) { return false; }
template <class C>
constexpr bool Overrides(void (C::*)()) {
    return true;
}
}  // namespace detail

template <class T, class... Args>
std::unique_ptr<T> ComponentType::Make(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    made->typeId_ = Of<T>();
    made->phases_ = static_cast<std::uint8_t>((detail::Overrides(&T::FixedUpdate) ? 1u << kFixedUpdatePhase : 0u) |
                                              (detail::Overrides(&T::Update) ? 1u << kUpdatePhase : 0u) |
                                              (detail::Overrides(&T::LateUpdate) ? 1u << kLateUpdatePhase : 0u));
    return made;
}

// `component` as a T, or null: answered from the per-class table once the concrete class has been
// seen, with one dynamic_cast per (T, concrete class) pair before that.
template <class T>
T* ComponentCast(Component* component) {
    if (component == nullptr) return nullptr;
    const std::uint16_t id = component->typeId();
    if (id == ComponentType::kUnknown) return dynamic_cast<T*>(component);
    std::int8_t& answer = detail::componentIsA<std::remove_cv_t<T>>[id];
    if constexpr (std::is_base_of_v<Component, T>) {
        if (answer == 0) answer = dynamic_cast<T*>(component) != nullptr ? 1 : -1;
        return answer > 0 ? static_cast<T*>(component) : nullptr;
    } else {
        // A cross-cast to an interface needs dynamic_cast to adjust the pointer; the table still
        // spares it for the classes that are not one.
        if (answer < 0) return nullptr;
        T* cast = dynamic_cast<T*>(component);
        answer = cast != nullptr ? 1 : -1;
        return cast;
    }
}
template <class T>
const T* ComponentCast(const Component* component) {
    return ComponentCast<const T>(const_cast<Component*>(component));
}

}  // namespace engine

// Component::GetComponent is defined there, after GameObject is complete.
#include "platform/object/GameObject.h"
