/*
 * Builds a prefab, or a copy of a live object, into the running world with one PrefabBuilder per
 * call. The builder makes the hierarchy, the root then gets its name and placement, and only after
 * that does Finish run, so objects wake with those values already set. A live original that
 * carries a PrefabSource is built again from the node recorded there; one without is walked and
 * copied object by object. The Instantiate overloads go through the two InstantiateChecked
 * functions and drop the fault count.
 */
#include "platform/scene/Instantiate.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/detail/PrefabBuilder.h"
#include "platform/scene/detail/PrefabSource.h"

#include <string>
#include <vector>

namespace engine {

namespace {

using detail::PrefabBuilder;
using detail::PrefabSource;

// Position and rotation are independent, and an unset one leaves the root's present value alone.
// The root must already hang under its parent, since a world value is turned into a local one
// against that parent.
void Place(GameObject& go, const InstantiateOptions& options) {
    Transform& t = go.transform();
    if (options.position) {
        if (options.worldSpace) {
            t.SetPosition(*options.position);
        } else {
            t.SetLocalPosition(*options.position);
        }
    }
    if (options.rotation) {
        if (options.worldSpace) {
            t.SetRotation(*options.rotation);
        } else {
            t.SetLocalRotation(*options.rotation);
        }
    }
}

// Copies local values, not world ones: an original at local x=1 under a parent at x=10 gives a
// parentless clone at x=1, not 11. Name and activity are left to the caller.
void CopyLiveValues(const GameObject& from, GameObject& to) {
    if (from.tag() != to.tag()) to.SetTag(from.tag());
    to.SetLayer(from.layer());
    to.transform().SetLocalPositionAndRotation(from.transform().localPosition(), from.transform().localRotation());
    to.transform().SetLocalScale(from.transform().localScale());
}

GameObject* FindBelow(GameObject& root, std::string_view path) { return PrefabBuilder::FindPath(root, path); }

// Where a path written in `file` leads from the original's surroundings: the nearest enclosing
// instance of that file, else the original's scene ("Root/Child").
GameObject* FindFromOriginal(GameObject& original, const std::string& file, std::string_view path) {
    // The walk starts at the parent, so the original never counts as its own surroundings.
    // Matching the file is not enough: the object must also be a scope root, because paths start
    // at the root of an instance and not at some object inside it.
    for (GameObject* a = original.ParentObject(); a; a = a->ParentObject()) {
        const auto* source = a->GetComponent<PrefabSource>();
        if (source && source->node()->scopeRoot && source->node()->file == file) return FindBelow(*a, path);
    }
    const Scene* scene = original.scene();
    if (!scene || path.empty()) return nullptr;
    // "Level/Spawn/Point" is split into the root name "Level" and the rest "Spawn/Point". Without
    // a slash the whole path names a root.
    const size_t slash = path.find('/');
    for (GameObject* root : scene->GetRootGameObjects()) {
        if (root->name() != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return root;
        // Roots may share a name, so one that lacks the rest of the path does not end the search.
        if (GameObject* found = FindBelow(*root, path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Climbs from `to`, putting each name in front: "Bulb", then "Body/Bulb". The name of `from` is
// left out, and the same object gives an empty path. `from` must be `to` or an ancestor of it, or
// the climb runs on to the top of the hierarchy.
std::string RelativePath(const GameObject& from, const GameObject& to) {
    std::string path;
    for (const GameObject* g = &to; g && g != &from; g = g->ParentObject()) {
        path = path.empty() ? g->name() : g->name() + "/" + path;
    }
    return path;
}

// A reference that leaves the cloned hierarchy keeps pointing at the original's surroundings; one
// that lands inside the original points at the matching object of the clone.
PrefabBuilder::OuterScopes CloneScopes(GameObject& original, GameObject*& clone) {
    // `clone` is captured by reference because the builder receives this function before the clone
    // exists. Both captured variables must therefore outlive the builder's last use of it, which
    // is Finish.
    return [&original, &clone](const std::string& file) -> PrefabBuilder::Resolver {
        return [&original, &clone, file](std::string_view path) -> GameObject* {
            GameObject* target = FindFromOriginal(original, file, path);
            if (!target || !clone) return target;
            if (target != &original && !target->transform().IsChildOf(original.transform())) return target;
            return FindBelow(*clone, RelativePath(original, *target));
        };
    };
}

// Copies what hangs under `from`, level by level, into `to`, which already exists. `path` grows
// with each level and serves only to name objects in messages.
void CloneCodeMadeChildren(const GameObject& from, GameObject& to, PrefabBuilder& builder, const std::string& path,
                           std::vector<std::string>& notCopied) {
    for (const auto& c : from.components()) {
        // The transform is itself in the component list, but its values are carried over by
        // CopyLiveValues, so it is not reported as lost.
        if (c.get() != &from.transform()) notCopied.push_back(fmt::format("{} ({})", path, c->TypeName()));
    }
    for (int i = 0; i < from.ChildCount(); ++i) {
        const GameObject& child = *from.ChildAt(i);
        const std::string childPath = path + "/" + child.name();
        GameObject* copy = nullptr;
        // A child built from an asset ends the descent here: its node brings its components and
        // everything below it. Only children made in code are walked further.
        if (const auto* source = child.GetComponent<PrefabSource>()) {
            copy = builder.BuildChild(source->node(), to.transform(), childPath);
            copy->SetName(child.name());
        } else {
            copy = GameObject::Create(child.name(), &to.transform());
            CloneCodeMadeChildren(child, *copy, builder, childPath, notCopied);
        }
        CopyLiveValues(child, *copy);
        // The top of the clone stays inactive until Finish, so this sets the child's own flag
        // without waking it early.
        copy->SetActive(child.activeSelf());
    }
}

}  // namespace

InstantiateResult InstantiateChecked(const Prefab& prefab, const InstantiateOptions& options) {
    PrefabBuilder builder;
    GameObject* root = builder.BuildTop(prefab.root(), options.parent);
    root->SetName(prefab.name() + "(Clone)");
    // Must come before Finish, or Awake and OnEnable would see the prefab's own placement instead
    // of the requested one.
    Place(*root, options);
    const int errors = builder.Finish();
    return {root, errors};
}

InstantiateResult InstantiateChecked(GameObject& original, const InstantiateOptions& options) {
    PrefabBuilder builder;
    GameObject* clone = nullptr;
    builder.SetOuterScopes(CloneScopes(original, clone));
    if (const auto* source = original.GetComponent<PrefabSource>()) {
        clone = builder.BuildTop(source->node(), options.parent);
        // The node holds the activity written in the asset; the clone follows the original's
        // current flag instead.
        builder.ActivateOnFinish(*clone, original.activeSelf());
    } else {
        clone = builder.CreateTop(original.name(), options.parent, original.activeSelf());
        std::vector<std::string> notCopied;
        CloneCodeMadeChildren(original, *clone, builder, original.name(), notCopied);
        if (!notCopied.empty()) {
            std::string list;
            for (const std::string& s : notCopied) list += (list.empty() ? "" : ", ") + s;
            Log::Warning("Instantiate: '{}' was made in code, so only its objects, names, tags, layers and transforms "
                         "were cloned; not copied: {}. Build it from a prefab to clone its components",
                         original.name(), list);
        }
    }
    clone->SetName(original.name() + "(Clone)");
    // Live values go in first and the options after them, so a requested position or rotation wins
    // over the original's.
    CopyLiveValues(original, *clone);
    Place(*clone, options);
    const int errors = builder.Finish();
    return {clone, errors};
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return InstantiateChecked(prefab, InstantiateOptions{parent, {}, {}, true}).root;
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return InstantiateChecked(prefab, InstantiateOptions{parent, position, rotation, true}).root;
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is missing (null); check the asset name and the load errors above");
        return nullptr;
    }
    return Instantiate(*prefab, parent);
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is missing (null); check the asset name and the load errors above");
        return nullptr;
    }
    return Instantiate(*prefab, position, rotation, parent);
}

GameObject* Instantiate(GameObject& original, Transform* parent) {
    return InstantiateChecked(original, InstantiateOptions{parent, {}, {}, true}).root;
}

GameObject* Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return InstantiateChecked(original, InstantiateOptions{parent, position, rotation, true}).root;
}

}  // namespace engine
