/*
 * Stores global shader parameters by name in two process-wide lists. Floats and vectors are
 * separate, so one name can exist in both without conflict. Lookup is a linear scan, and entries
 * keep the order in which they were first set.
 */
#include "platform/render/Shader.h"

namespace engine {

namespace {
struct Globals {
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, Vector4>> vectors;
};

Globals& State() {
    static Globals globals;
    return globals;
}

// A parameter is added once; later writes reuse its slot (no allocation per frame).
template <class V>
void Store(std::vector<std::pair<std::string, V>>& list, std::string_view name, const V& value) {
    for (auto& [n, v] : list) {
        if (n == name) {
            v = value;
            return;
        }
    }
    // Growing the list can move its entries, so a reference to an element does not survive the
    // adding of a new name.
    list.emplace_back(std::string(name), value);
}

template <class V>
V Fetch(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (const auto& [n, v] : list) {
        if (n == name) return v;
    }
    // Gives 0 or a zero vector, so an unset parameter reads the same as one set to zero.
    return V(0);
}
}  // namespace

void Shader::SetGlobalFloat(std::string_view name, float value) { Store(State().floats, name, value); }
float Shader::GetGlobalFloat(std::string_view name) { return Fetch(State().floats, name); }
void Shader::SetGlobalVector(std::string_view name, const Vector4& value) { Store(State().vectors, name, value); }
Vector4 Shader::GetGlobalVector(std::string_view name) { return Fetch(State().vectors, name); }

const std::vector<std::pair<std::string, float>>& Shader::globalFloats() { return State().floats; }
const std::vector<std::pair<std::string, Vector4>>& Shader::globalVectors() { return State().vectors; }

void Shader::ResetGlobals() {
    // The names go too: after a reset a parameter is absent from the list, not present as 0.
    State().floats.clear();
    State().vectors.clear();
}

}  // namespace engine
