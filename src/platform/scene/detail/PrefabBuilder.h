#pragma once
// PrefabBuilder: turns loaded nodes into live objects in the engine's build order — every object
// made and kept inactive, components added and their fields set, references resolved, and only
// then the objects activated, so that Awake and OnEnable see every field set.

#include "platform/object/FieldContext.h"
#include "platform/object/Ref.h"
#include "platform/scene/detail/PrefabNode.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace engine::detail {

class PrefabBuilder {
public:
    using Resolver = std::function<GameObject*(std::string_view path)>;
    // How paths written in `file` resolve when that file's instance root is not built here (the
    // roots of a scene, or the surroundings of a cloned object).
    using OuterScopes = std::function<Resolver(const std::string& file)>;

    void SetOuterScopes(OuterScopes outer) { outer_ = std::move(outer); }
    // Top objects go to this scene instead of the active one.
    void SetTargetScene(Scene* scene) { targetScene_ = scene; }

    // Builds `node` and everything below it under `parent`; the object stays inactive until Finish,
    // which gives it `node->active` (or what ActivateOnFinish says).
    GameObject* BuildTop(const std::shared_ptr<const PrefabNode>& node, Transform* parent);
    // A plain object to fill by hand (clones of objects made in code), activated by Finish.
    GameObject* CreateTop(std::string_view name, Transform* parent, bool active);
    // Builds `node` below an object of this build.
    GameObject* BuildChild(const std::shared_ptr<const PrefabNode>& node, Transform& parent, const std::string& path);
    void ActivateOnFinish(GameObject& top, bool active);

    // Resolves every reference, then activates the top objects. Returns the number of faults.
    int Finish();

    // "Root/Child/..." among the top objects of this build.
    GameObject* FindAmongTops(std::string_view path) const;
    // `path` below `from` ("" is `from`); a part also matches an object an override renamed from it.
    static GameObject* FindPath(GameObject& from, std::string_view path);

private:
    struct Scope {
        explicit Scope(const std::string& f) : file(f), ctx(f) {}
        std::string file;
        FieldContext ctx;
    };
    struct Top {
        Ref<GameObject> object;
        GameObject* raw = nullptr;  // for lookups while building; read only through `object` after
        bool active = true;
    };

    // Builds `node` at path_ ("Root/Child", for messages), which it extends for each child.
    GameObject* BuildNode(const std::shared_ptr<const PrefabNode>& node, Transform* parent);
    void ApplyTagAndLayer(const PrefabNode& node, GameObject& go);
    void AddComponents(const PrefabNode& node, GameObject& go);
    FieldContext& ContextFor(const std::string& file);
    GameObject* AddTop(GameObject* go, bool active);

    OuterScopes outer_;
    Scene* targetScene_ = nullptr;
    std::deque<Scope> scopes_;   // NOTE: a deque: deferred references hold on to their context
    std::vector<Scope*> chain_;  // instance roots from the top down to the node being built
    std::vector<Scope*> outerScopes_;
    std::vector<Top> tops_;
    std::string path_;   // the node being built; grows and shrinks with the walk, so copies make no path strings
    std::string where_;  // "<path>.<component type>" of the entry whose fields are read
};

}  // namespace engine::detail
