#include "platform/scene/InstanceReset.h"

#include "platform/core/Log.h"
#include "platform/object/FieldContext.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeInfo.h"
#include "platform/object/World.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/detail/CompiledFields.h"
#include "platform/scene/detail/PrefabSource.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace engine {

namespace {

using detail::ComponentEntry;
using detail::PrefabNode;
using detail::PrefabSource;

const PrefabNode* NodeOf(const GameObject& go) {
    const auto* source = go.GetComponent<PrefabSource>();
    return source ? source->node().get() : nullptr;
}

// The child of `go` built from `node`, or null.
const GameObject* ChildBuiltFrom(const GameObject& go, const PrefabNode& node) {
    for (int i = 0; i < go.ChildCount(); ++i) {
        if (NodeOf(*go.ChildAt(i)) == &node) return go.ChildAt(i);
    }
    return nullptr;
}

bool Whole(const GameObject& go, const PrefabNode& node) {
    for (const PrefabNode& child : node.children) {
        const GameObject* built = ChildBuiltFrom(go, child);
        if (!built || !Whole(*built, child)) return false;
    }
    return true;
}

// Values held in the component itself; references and assets are left as they are (nothing in
// the game re-points them at run time).
bool IsPlain(const FieldInfo& field) {
    static constexpr std::string_view kPlain[] = {"integer", "number",  "boolean",  "string", "vector2",
                                                  "vector3", "vector4", "rotation", "colour"};
    for (std::string_view name : kPlain) {
        if (field.typeName == name) return true;
    }
    return field.typeName.rfind("enum ", 0) == 0;
}

void RestoreFields(const ComponentEntry& entry, Component& component, FieldContext& ctx) {
    if (entry.fields.empty()) return;
    // NOTE: the values were read (and any fault reported) when the instance was built.
    entry.fields.CompiledFor(*entry.type).ApplyIf(static_cast<void*>(&component), entry.fields, ctx, IsPlain);
}

void RestoreComponents(const PrefabNode& node, GameObject& go, FieldContext& ctx) {
    // Components come in build order: the transform, then one per added entry.
    const auto& components = go.components();
    size_t next = 1;
    for (const ComponentEntry& entry : node.components) {
        Component* component = nullptr;
        if (entry.patch) {
            component = go.GetComponent(entry.typeName);
        } else if (next < components.size()) {
            component = components[next++].get();
        }
        if (!component || component->TypeName() != entry.typeName) continue;
        RestoreFields(entry, *component, ctx);
        component->SetEnabled(entry.enabled.value_or(true));
    }
    World& world = World::Current();
    for (const auto& c : components) world.RearmLifecycle(*c);
}

void RestoreNode(GameObject& go, const PrefabNode& node, FieldContext& ctx) {
    go.transform().SetLocalPositionAndRotation(node.position, node.rotation);
    go.transform().SetLocalScale(node.scale);
    go.SetActive(node.active);
    RestoreComponents(node, go, ctx);
    // From the back: a run-time addition is moved away as it goes.
    for (int i = go.ChildCount() - 1; i >= 0; --i) {
        GameObject& child = *go.ChildAt(i);
        const PrefabNode* built = NodeOf(child);
        const bool ours = built && built >= node.children.data() && built < node.children.data() + node.children.size();
        if (ours) {
            RestoreNode(child, *built, ctx);
        } else {
            child.SetActive(false);
            Object::Destroy(&child);
        }
    }
}

}  // namespace

bool InstanceReset::IsInstanceOf(const GameObject& root, const Prefab& prefab) {
    return SourceOf(root) == SourceOf(prefab);
}

const void* InstanceReset::SourceOf(const GameObject& root) { return NodeOf(root); }

const void* InstanceReset::SourceOf(const Prefab& prefab) { return prefab.root().get(); }

bool InstanceReset::IsWhole(const GameObject& root) {
    const PrefabNode* node = NodeOf(root);
    return node && Whole(root, *node);
}

bool InstanceReset::Restore(GameObject& root) {
    if (root.activeInHierarchy()) {
        Log::Error("InstanceReset: '{}' is still active; deactivate it before restoring it", root.name());
        return false;
    }
    const PrefabNode* node = NodeOf(root);
    if (!node || !Whole(root, *node)) return false;
    FieldContext ctx(node->file);
    const bool active = root.activeSelf();
    RestoreNode(root, *node, ctx);
    // The root keeps its own activity and placement: whoever lays it again sets them.
    root.SetActive(active);
    return true;
}

}  // namespace engine
