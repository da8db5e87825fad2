/*
 * Builds live objects from PrefabNode trees in two phases. BuildTop, CreateTop and BuildChild
 * create objects, add components and set fields while the top objects are inactive; Finish then
 * resolves the deferred references of all scopes and gives the tops their active state. A scope
 * pairs a file with the FieldContext its paths resolve in: BuildNode opens one at each instance
 * root, and ContextFor picks the one that fits the file an entry was written in. Finish must come
 * last, because the tops stay inactive until it runs.
 */
#include "platform/scene/detail/PrefabBuilder.h"

#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/TypeRegistry.h"
#include "platform/object/World.h"
#include "platform/scene/detail/CompiledFields.h"
#include "platform/scene/detail/PrefabSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>

namespace engine::detail {

GameObject* PrefabBuilder::AddTop(GameObject* go, bool active) {
    // NOTE: inactive until Finish, so nothing below wakes before its references are set.
    go->SetActive(false);
    if (targetScene_ && !go->transform().parent()) World::Current().MoveToScene(*go, targetScene_);
    tops_.push_back({Ref<GameObject>(go), go, active});
    return go;
}

GameObject* PrefabBuilder::BuildTop(const std::shared_ptr<const PrefabNode>& node, Transform* parent) {
    // AddTop has to run before BuildNode, which takes the object from the back of tops_ when its
    // parent is null.
    GameObject* go = AddTop(GameObject::Create(node->name, parent), node->active);
    path_ = node->name;
    BuildNode(node, nullptr);
    return go;
}

GameObject* PrefabBuilder::CreateTop(std::string_view name, Transform* parent, bool active) {
    return AddTop(GameObject::Create(name, parent), active);
}

GameObject* PrefabBuilder::BuildChild(const std::shared_ptr<const PrefabNode>& node, Transform& parent,
                                      const std::string& path) {
    path_ = path;
    return BuildNode(node, &parent);
}

void PrefabBuilder::ActivateOnFinish(GameObject& top, bool active) {
    for (Top& t : tops_) {
        if (t.raw == &top) t.active = active;
    }
}

// `parent` null means the node is the top object just made by BuildTop.
GameObject* PrefabBuilder::BuildNode(const std::shared_ptr<const PrefabNode>& node, Transform* parent) {
    GameObject* go = nullptr;
    if (parent) {
        go = GameObject::Create(node->name, parent);
        // An active child needs no call: the inactive top above it already keeps it from waking.
        if (!node->active) go->SetActive(false);
    } else {
        go = tops_.back().raw;
    }
    go->transform().SetLocalPositionAndRotation(node->position, node->rotation);
    go->transform().SetLocalScale(node->scale);

    const bool opensScope = node->scopeRoot;
    if (opensScope) {
        // Opened before the tag, layer and components are read, so that ContextFor finds this
        // instance's context for entries written in the prefab's own file.
        Scope& scope = scopes_.emplace_back(node->file);
        scope.ctx.SetRoot(go);
        scope.ctx.SetPathResolver([go](std::string_view path) { return FindPath(*go, path); });
        chain_.push_back(&scope);
    }
    ApplyTagAndLayer(*node, *go);
    AddComponents(*node, *go);
    // Room for the children at once, as much as adding them one by one would leave.
    if (!node->children.empty()) go->transform().ReserveChildren(static_cast<int>(std::bit_ceil(node->children.size())));
    for (const PrefabNode& child : node->children) {
        // The length is kept so that the shared path can be cut back: "Root" (4) grows to
        // "Root/Arm" for the child and returns to 4 characters for the next one.
        const size_t mark = path_.size();
        path_ += '/';
        path_ += child.name;
        // This shared_ptr points at the child but shares ownership with the parent node, so no
        // node is copied and the whole tree lives as long as any object's PrefabSource holds a
        // part of it.
        BuildNode(std::shared_ptr<const PrefabNode>(node, &child), &go->transform());
        path_.resize(mark);
    }
    go->AddComponent<PrefabSource>(node);
    // The scope leaves the chain but stays in scopes_, where Finish still resolves its references.
    if (opensScope) chain_.pop_back();
    return go;
}

void PrefabBuilder::ApplyTagAndLayer(const PrefabNode& node, GameObject& go) {
    if (node.tag != "Untagged") {
        if (Tags::IsDefined(node.tag)) {
            go.SetTag(node.tag);
        } else {
            ContextFor(node.file).ReportError(
                path_ + ".tag", fmt::format("tag '{}' is not defined; add it to the tags of ProjectSettings.json", node.tag));
        }
    }
    // A layer name wins over a number; the number is used only when the name is empty.
    if (!node.layerName.empty()) {
        const int layer = LayerMask::NameToLayer(node.layerName);
        if (layer >= 0) {
            go.SetLayer(layer);
        } else {
            ContextFor(node.file).ReportError(
                path_ + ".layer",
                fmt::format("layer '{}' is not defined; add it to the layers of ProjectSettings.json", node.layerName));
        }
    } else if (node.layer != 0) {
        go.SetLayer(node.layer);
    }
}

void PrefabBuilder::AddComponents(const PrefabNode& node, GameObject& go) {
    for (const ComponentEntry& entry : node.components) {
        FieldContext& ctx = ContextFor(entry.file);
        Component* component = nullptr;
        // ApplyPatches appends patches behind their base entry, so the component to patch has been
        // added by the time its patch is reached.
        if (entry.patch) {
            // The base entry was left out (and reported) when its fields were bad beyond use.
            component = go.GetComponent(entry.typeName);
            if (!component) continue;
        } else {
            component = go.AddComponent(entry.type->CreateComponent());
            if (!component) continue;
        }
        if (!entry.fields.empty()) {
            where_.assign(path_);
            where_ += '.';
            where_ += entry.typeName;
            entry.fields.CompiledFor(*entry.type).Apply(static_cast<void*>(component), entry.fields, ctx, where_);
        }
        if (entry.enabled) component->SetEnabled(*entry.enabled);
    }
}

// Searches from the innermost instance outwards, so with two nested instances of one file the
// nearer root is used. A file with no open instance gets one outer context, made at its first use
// and shared by later entries of that file.
FieldContext& PrefabBuilder::ContextFor(const std::string& file) {
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        if ((*it)->file == file) return (*it)->ctx;
    }
    for (Scope* s : outerScopes_) {
        if (s->file == file) return s->ctx;
    }
    Scope& scope = scopes_.emplace_back(file);
    if (outer_) scope.ctx.SetPathResolver(outer_(file));
    outerScopes_.push_back(&scope);
    return scope.ctx;
}

int PrefabBuilder::Finish() {
    int errors = 0;
    // All scopes are resolved before the first SetActive below, because an Awake may use
    // references into any other part of the build.
    for (Scope& s : scopes_) {
        s.ctx.ResolveDeferred();
        errors += s.ctx.errorCount();
    }
    // An Awake may destroy another top object of the same build.
    for (const Top& t : tops_) {
        if (GameObject* go = t.object.Get()) go->SetActive(t.active);
    }
    return errors;
}

GameObject* PrefabBuilder::FindAmongTops(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const Top& t : tops_) {
        GameObject* go = t.object.Get();
        if (!go || go->name() != first) continue;
        if (slash == std::string_view::npos) return go;
        // When the rest of the path is missing below this top, the search goes on, as a later top
        // may have the same name.
        if (GameObject* found = FindPath(*go, path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* PrefabBuilder::FindPath(GameObject& from, std::string_view path) {
    if (path == ".") return &from;
    GameObject* current = &from;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        GameObject* next = nullptr;
        // Current names are tried on all children before former names, so an object now called
        // "Lamp" is preferred to a sibling that was renamed from "Lamp".
        for (int i = 0; i < current->ChildCount() && !next; ++i) {
            if (current->ChildAt(i)->name() == part) next = current->ChildAt(i);
        }
        for (int i = 0; i < current->ChildCount() && !next; ++i) {
            const auto* source = current->ChildAt(i)->GetComponent<PrefabSource>();
            if (!source) continue;
            const auto& former = source->node()->formerNames;
            if (std::find(former.begin(), former.end(), part) != former.end()) next = current->ChildAt(i);
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

}  // namespace engine::detail
