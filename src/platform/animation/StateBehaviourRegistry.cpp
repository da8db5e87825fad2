/*
 * Keeps a process-wide table from hook type name to factory, which Register fills and Create
 * reads.
 */
#include "platform/animation/StateBehaviourRegistry.h"

#include <string>
#include <unordered_map>

namespace engine {

namespace {

// is_transparent here and in equal_to<> lets find take a string_view without building a
// std::string.
struct NameHashing {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

std::unordered_map<std::string, StateBehaviourRegistry::Factory, NameHashing, std::equal_to<>>& Factories() {
    // Built on first use, so registering from another file's static initializer works.
    static std::unordered_map<std::string, StateBehaviourRegistry::Factory, NameHashing, std::equal_to<>> factories;
    return factories;
}

}  // namespace

void StateBehaviourRegistry::Register(std::string_view typeName, Factory factory) {
    Factories()[std::string(typeName)] = std::move(factory);
}

std::unique_ptr<StateMachineBehaviour> StateBehaviourRegistry::Create(std::string_view typeName) {
    const auto it = Factories().find(typeName);
    // An empty factory counts as unknown here, though Contains still reports its name.
    return it == Factories().end() || !it->second ? nullptr : it->second();
}

bool StateBehaviourRegistry::Contains(std::string_view typeName) {
    return Factories().find(typeName) != Factories().end();
}

}  // namespace engine
