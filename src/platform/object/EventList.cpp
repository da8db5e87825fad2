/*
 * Stores and fires the calls bound to an event, and reads them from JSON. Both ways of binding
 * look the method up in the target type's table and keep a pointer to the entry, so Invoke does no
 * search by name. Read checks only the shape of the calls and defers the rest, so its bindings
 * appear once the context resolves its deferred work.
 */
#include "platform/object/EventList.h"

#include "platform/core/Log.h"
#include "platform/object/TypeRegistry.h"

namespace engine {

void EventList::Invoke() const {
    // By index: a call may add bindings to this very list.
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        Component* target = b.target.Get();
        if (!target || !b.method) continue;
        // Copied because a call that adds bindings may reallocate the vector while the method is
        // still using its argument.
        const EventArg arg = b.arg;
        b.method->call(static_cast<void*>(target), arg);
    }
    (*listeners_)();
}

bool EventList::AddBinding(Component& target, std::string_view method, EventArg arg) {
    const TypeInfo* type = TypeRegistry::Instance().FindFor(target);
    // A type without a table and a table without the method both end as null here and share one
    // error.
    const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
    if (!m) {
        Log::Error("{} on '{}' has no method '{}' to bind; add it to its method table", target.TypeName(),
                   target.name(), method);
        return false;
    }
    bindings_.push_back({Ref<Component>(&target), m, std::move(arg)});
    return true;
}

namespace {

// Converts by the argument kind the method declares and returns an error text, or an empty string
// on success. Integers are strict: 3 is accepted, 3.0 is refused. A Float method takes either.
std::string ConvertArg(const MethodInfo& m, const Json& v, EventArg& out) {
    using Arg = MethodInfo::Arg;
    switch (m.arg) {
        case Arg::None: out = std::monostate{}; return {};
        case Arg::Int:
            if (!v.is_number_integer()) return "method '" + m.name + "' takes an integer argument";
            out = v.get<int>();
            return {};
        case Arg::Float:
            if (!v.is_number()) return "method '" + m.name + "' takes a number argument";
            out = v.get<float>();
            return {};
        case Arg::Bool:
            if (!v.is_boolean()) return "method '" + m.name + "' takes true or false";
            out = v.get<bool>();
            return {};
        case Arg::String:
            if (!v.is_string()) return "method '" + m.name + "' takes a string argument";
            out = v.get<std::string>();
            return {};
        case Arg::Object: return {};  // resolved by path below
    }
    return {};
}

}  // namespace

std::string FieldTraits<EventList>::Read(const Json& v, FieldContext& ctx, EventList& out) {
    // Null keeps the bindings the list already has, whereas an empty array clears them.
    if (v.is_null()) return {};
    if (!v.is_array()) return "expected a list of {target, component, method} calls, got " + detail::Describe(v);
    out.ClearBindings();
    for (size_t i = 0; i < v.size(); ++i) {
        const Json& b = v[i];
        if (!b.is_object() || !b.contains("method") || !b["method"].is_string()) {
            // Reading stops at the first malformed call, but the calls before it are already
            // queued and can still be bound.
            return fmt::format("call {} needs at least a \"method\" name", i);
        }
        const std::string path = b.value("target", std::string{});
        const std::string component = b.value("component", std::string{});
        const std::string method = b["method"].get<std::string>();
        const Json arg = b.contains("arg") ? b["arg"] : Json();
        EventList* list = &out;
        // The strings and the JSON argument are copied, since they are gone by the time this runs.
        // The list and the context are held by address, so both must stay in place until
        // ResolveDeferred has finished. At location Button.onClick, the second call is reported as
        // Button.onClick[1].
        ctx.Defer(fmt::format("{}[{}]", ctx.location(), i), [=, &ctx]() -> std::string {
            GameObject* go = ctx.ResolvePath(path);
            if (!go) return fmt::format("call target path '{}' names no object", path);
            Component* c = nullptr;
            if (component.empty()) {
                // Without a component name, the first component that has the method.
                for (auto& owned : go->components()) {
                    const TypeInfo* t = TypeRegistry::Instance().FindFor(*owned);
                    if (t && t->FindMethod(method)) {
                        c = owned.get();
                        break;
                    }
                }
                if (!c) return fmt::format("no component of '{}' has a method '{}'", path, method);
            } else {
                c = go->GetComponent(component);
                if (!c) return fmt::format("object '{}' has no {} component for method '{}'", path, component, method);
            }
            const TypeInfo* t = TypeRegistry::Instance().FindFor(*c);
            const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
            if (!m) return fmt::format("{} has no method '{}'; add it to its method table", c->TypeName(), method);
            EventArg value;
            // A missing or null argument skips conversion, and the binding then carries a default
            // EventArg.
            if (!arg.is_null()) {
                std::string error = ConvertArg(*m, arg, value);
                if (!error.empty()) return error;
                // ConvertArg lets object arguments through unchecked. A value that is not a string
                // gives the same error here as a path that finds nothing.
                if (m->arg == MethodInfo::Arg::Object) {
                    GameObject* target = arg.is_string() ? ctx.ResolvePath(arg.get<std::string>()) : nullptr;
                    if (!target) return fmt::format("argument of '{}' names no object", method);
                    value = Ref<Object>(target);
                }
            }
            // Deferred work runs in queue order, so bindings keep the order of the JSON list, with
            // failed calls left out.
            list->mutableBindings().push_back({Ref<Component>(c), m, value});
            return {};
        });
    }
    return {};
}

}  // namespace engine
