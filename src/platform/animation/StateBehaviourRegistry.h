#pragma once
// StateBehaviourRegistry: the hook types controllers may name, created by type name.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/animation/StateMachineBehaviour.h"

namespace engine {

class StateBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    // Registering a name again replaces its factory.
    static void Register(std::string_view typeName, Factory factory);
    template <class T>
    static void Register(std::string_view typeName) {
        Register(typeName, [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
    }

    // nullptr for a name that was never registered.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view typeName);
    static bool Contains(std::string_view typeName);
};

}  // namespace engine
