#pragma once
// EventList: the calls an asset binds to an event (a button's click, an animation's end): each
// names a target object, a component and a method from its method table; code may listen too.

#include "platform/core/Signal.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/TypeInfo.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class EventList {
public:
    struct Binding {
        Ref<Component> target;
        const MethodInfo* method = nullptr;
        EventArg arg;
    };

    EventList() = default;
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;
    EventList(EventList&&) = default;
    EventList& operator=(EventList&&) = default;

    // Calls every binding whose target still exists, in order, then the code listeners.
    void Invoke() const;

    // Binds `method` of `target`'s type; false (and an error logged) when it has no such method.
    bool AddBinding(Component& target, std::string_view method, EventArg arg = {});
    [[nodiscard]] Connection AddListener(std::function<void()> fn) { return listeners_->Connect(std::move(fn)); }
    void ClearBindings() { bindings_.clear(); }

    const std::vector<Binding>& bindings() const { return bindings_; }
    std::vector<Binding>& mutableBindings() { return bindings_; }

private:
    std::vector<Binding> bindings_;
    std::unique_ptr<Signal<>> listeners_ = std::make_unique<Signal<>>();
};

// [{"target": "path", "component": "Type", "method": "Name", "arg": value}, ...]
template <>
struct FieldTraits<EventList> {
    static std::string Name() { return "event list"; }
    static std::string Read(const Json& v, FieldContext& ctx, EventList& out);
};

}  // namespace engine
