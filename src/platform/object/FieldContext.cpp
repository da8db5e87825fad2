/*
 * Resolves object paths for an asset reader and holds reference work back until the objects exist.
 * Closures queue up through Defer, and ResolveDeferred runs them in order and counts the errors,
 * so the root or the resolver must be set before that.
 */
#include "platform/object/FieldContext.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace engine {

GameObject* FieldContext::ResolvePath(std::string_view path) const {
    // A resolver replaces the root lookup entirely: its null is final, and it must handle the
    // empty path itself.
    if (resolver_) return resolver_(path);
    if (!root_) return nullptr;
    if (path.empty() || path == ".") return root_;
    Transform* t = root_->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void FieldContext::SetLocation(std::string_view where, std::string_view key) {
    location_.assign(where);
    location_ += '.';
    location_ += key;
}

void FieldContext::Defer(std::string where, std::function<std::string()> resolve) {
    deferred_.push_back({std::move(where), std::move(resolve)});
}

int FieldContext::ResolveDeferred() {
    const int before = errors_;
    // Resolving may defer more (nested references); walk by index.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out first, because a closure that defers more may reallocate the vector it would
        // otherwise be running from.
        auto fn = std::move(deferred_[i].resolve);
        const std::string where = std::move(deferred_[i].where);
        const std::string error = fn();
        if (!error.empty()) ReportError(where, error);
    }
    deferred_.clear();
    return errors_ - before;
}

void FieldContext::ReportError(std::string_view where, std::string_view message) {
    ++errors_;
    Log::Error("{}: {}: {}", assetName_, where, message);
}

}  // namespace engine
