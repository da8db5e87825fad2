/*
 * Builds game objects, links them into the transform tree and tears that tree down again. Parent
 * and child links live in Transform, so the hierarchy queries go through transform_, while
 * searches across scenes and changes of activation are handed to World::Current(). Create makes
 * the object, attaches it as a child or a root, and only then asks World to refresh its
 * activation.
 */
#include "platform/object/GameObject.h"

#include "platform/core/Log.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"

namespace engine {

// The transform goes straight into components_ instead of through AddComponent, so this
// constructor makes no OnComponentAdded call for it. It must stay at index 0, because the
// destructor keeps that slot until last.
GameObject::GameObject(std::string_view name) : name_(name) {
    components_.reserve(4);
    auto transform = ComponentType::Make<Transform>();
    transform_ = transform.get();
    transform_->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
    auto* go = new GameObject(name);
    World& world = World::Current();
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    } else {
        world.AddRoot(*go, nullptr);
    }
    world.RefreshActivation(*go);
    return go;
}

GameObject::~GameObject() {
    // Children first, while this object's transform still exists for them to detach from.
    while (!transform_->children_.empty()) {
        Transform* child = transform_->children_.back();
        // Both links are cut before the delete, so the child is torn down with no parent set and
        // the loop moves on to the next one.
        transform_->children_.pop_back();
        child->parent_ = nullptr;
        delete &child->gameObject();
    }
    // Components other than the transform go first: they may still read it in their destructors.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

// Reads scene_ from the root only: a grandchild climbs two parents and answers with the value
// found there, so descendants need no scene_ of their own kept up to date.
Scene* GameObject::scene() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().scene_;
}

void GameObject::SetTag(std::string_view tag) {
    if (!Tags::IsDefined(tag)) {
        Log::Warning("tag '{}' on '{}' is not defined; add it to the project's tag list", tag, name_);
    }
    // An undefined tag is still stored; the check above only warns.
    tag_ = tag;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerMask::kLayerCount) {
        Log::Error("layer {} for '{}' is outside 0..31; keeping layer {}", layer, name_, layer_);
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    World::Current().RefreshActivation(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    raw->gameObject_ = this;
    // typeid on the dereferenced pointer gives the dynamic type, so a component handed over as a
    // plain Component still gets the id of its real class. This is done before World hears of the
    // component.
    if (raw->typeId_ == ComponentType::kUnknown) raw->typeId_ = ComponentType::IdOf(typeid(*raw));
    components_.push_back(std::move(component));
    World::Current().OnComponentAdded(*raw);
    return raw;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (c->TypeName() == typeName) return c.get();
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    VisitWorld(
        [&](GameObject& go) {
            if (go.name_ == name) found = &go;
            // Returning false ends the walk, so the first match in World's visiting order wins.
            return found == nullptr;
        },
        false);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    VisitWorld(
        [&](GameObject& go) {
            if (go.tag_ == tag) found = &go;
            return found == nullptr;
        },
        false);
    return found;
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    VisitWorld(
        [&](GameObject& go) {
            if (go.tag_ == tag) out.push_back(&go);
            return true;
        },
        false);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    World& world = World::Current();
    world.MoveToScene(object->transform().root().gameObject(), world.persistentScene());
}

}  // namespace engine

namespace engine {

int GameObject::ChildCount() const { return transform_->childCount(); }

GameObject* GameObject::ChildAt(int index) const {
    Transform* t = transform_->GetChild(index);
    return t ? &t->gameObject() : nullptr;
}

GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

void GameObject::VisitWorldImpl(bool (*fn)(GameObject&, void*), void* ctx, bool includeInactive) {
    World::Current().ForEachObject(fn, ctx, includeInactive);
}

}  // namespace engine
