#pragma once
// FieldContext: what an asset reader knows while it sets fields — the asset being read (for error
// messages), the objects built so far (for references by path) and the references to resolve once
// every object exists.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class FieldContext {
public:
    explicit FieldContext(std::string_view assetName) : assetName_(assetName) {}

    const std::string& assetName() const { return assetName_; }

    // The object that relative paths start from ("" names it, "A/B" a descendant).
    void SetRoot(GameObject* root) { root_ = root; }
    GameObject* root() const { return root_; }
    // Overrides how paths resolve (scenes resolve among several roots).
    void SetPathResolver(std::function<GameObject*(std::string_view)> resolver) { resolver_ = std::move(resolver); }
    GameObject* ResolvePath(std::string_view path) const;

    // References are set after the whole asset is built; `resolve` returns an error text or "".
    void Defer(std::string where, std::function<std::string()> resolve);
    // Runs the deferred work; returns the number of errors (each already logged).
    int ResolveDeferred();

    // The field being read, for messages: "Coin/Collectable.speed".
    void SetLocation(std::string location) { location_ = std::move(location); }
    // "<where>.<key>", built in place: reading field after field makes no string of its own.
    // NOTE: `where` must not view location(), whose storage this reuses.
    void SetLocation(std::string_view where, std::string_view key);
    const std::string& location() const { return location_; }

    void ReportError(std::string_view where, std::string_view message);
    int errorCount() const { return errors_; }

private:
    struct Deferred {
        std::string where;
        std::function<std::string()> resolve;
    };
    std::string assetName_;
    std::string location_;
    GameObject* root_ = nullptr;
    std::function<GameObject*(std::string_view)> resolver_;
    std::vector<Deferred> deferred_;
    int errors_ = 0;
};

}  // namespace engine
