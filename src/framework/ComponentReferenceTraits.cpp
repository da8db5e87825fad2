/*
 * Reads a component reference from JSON in two stages. Read checks the shape of the value at once
 * and reduces it to a path and an optional type name. Finding the object is left to a callback
 * given to the context, so an unknown path or component is reported by that callback and not by
 * Read's own return value.
 */
#include "framework/ComponentReferenceTraits.h"

#include "platform/object/Transform.h"

namespace engine {

namespace {

// The one component of `go` other than its Transform, or an error naming what was found.
Component* SoleComponent(const GameObject& go, const std::string& path, std::string& error) {
    // Holds the last match, so it is only meaningful when the count ends at exactly 1; the names
    // are collected for the error about several components.
    Component* found = nullptr;
    std::string names;
    int count = 0;
    for (const auto& c : go.components()) {
        if (dynamic_cast<const Transform*>(c.get()) != nullptr) continue;
        found = c.get();
        names += (names.empty() ? "" : ", ") + std::string(c->TypeName());
        ++count;
    }
    if (count == 1) return found;
    if (count == 0) {
        error = fmt::format("object '{}' has no component besides its Transform; add one or point elsewhere", path);
    } else {
        error = fmt::format("object '{}' has several components ({}); name one with {{\"path\": \"{}\", "
                            "\"component\": \"TypeName\"}}",
                            path, names, path);
    }
    return nullptr;
}

}  // namespace

std::string FieldTraits<Ref<Component>>::Read(const Json& v, FieldContext& ctx, Ref<Component>& out) {
    if (v.is_null()) {
        // Null is a valid value: it clears the reference and defers no lookup.
        out.Reset();
        return {};
    }
    std::string path;
    std::string type;
    if (v.is_string()) {
        path = v.get<std::string>();
    } else if (v.is_object() && v.contains("path") && v["path"].is_string()) {
        path = v["path"].get<std::string>();
        // Without "component" the type stays empty, which later selects the sole-component rule.
        if (v.contains("component")) {
            if (!v["component"].is_string()) {
                return "\"component\" must be a component type name, got " + detail::Describe(v["component"]);
            }
            type = v["component"].get<std::string>();
        }
    } else {
        return "expected a path to an object or {\"path\": ..., \"component\": ...}, got " + detail::Describe(v);
    }
    Ref<Component>* target = &out;
    // The path and type are copied because they are locals of Read, but the field is held by
    // address and the context by reference, so both must still be in place when the callback runs.
    ctx.Defer(ctx.location(), [target, path, type, &ctx]() -> std::string {
        GameObject* go = ctx.ResolvePath(path);
        if (!go) return fmt::format("no object at path '{}'; fix the path or add the object", path);
        std::string error;
        Component* c = nullptr;
        if (type.empty()) {
            c = SoleComponent(*go, path, error);
        } else {
            c = go->GetComponent(type);
            if (!c) error = fmt::format("object '{}' has no {} component; add one or point elsewhere", path, type);
        }
        // On failure the field keeps its previous value and only the error is returned.
        if (c) *target = Ref<Component>(c);
        return error;
    });
    return {};
}

}  // namespace engine
