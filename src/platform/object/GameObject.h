/*
 * Declares the scene node and defines the templates that search it. Components sit in one owning
 * vector in the order they were added, and typed lookups scan it with ComponentCast, so the
 * earliest match is returned. Subtree searches are lambdas over Visit; world searches are lambdas
 * over VisitWorld, which reaches World through a plain function pointer. In both walks the
 * callback returns true to go on and false to stop.
 */
#pragma once
// GameObject: a named, tagged, layered node of a scene that owns its Transform and components.

#include "platform/object/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    // A new active object at the origin of the active scene, or under `parent`.
    static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const;

    // Keeps a raw pointer before the move empties `owned`, then lets the unique_ptr overload take
    // ownership and tell World. That overload sets gameObject_ only after T's constructor has run.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = ComponentType::Make<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AddComponent(std::move(owned));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    Component* GetComponent(std::string_view typeName) const;
    // Appends to `out` without clearing it; GetComponentsInChildren relies on this to gather many
    // objects into one vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Searches every loaded scene. Active objects only unless `includeInactive`.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);

    // Moves the object's root into the persistent scene, which survives scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    // Walks this object and its descendants depth first; `fn` returns false to stop.
    template <class Fn>
    bool Visit(Fn&& fn, bool includeInactive = true);
    // Walks every object of every loaded scene.
    template <class Fn>
    static void VisitWorld(Fn&& fn, bool includeInactive);

    int ChildCount() const;
    GameObject* ChildAt(int index) const;
    GameObject* ParentObject() const;

private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string_view name);
    static void VisitWorldImpl(bool (*fn)(GameObject&, void*), void* ctx, bool includeInactive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Only read by this class's own code; World, a friend, is asked to refresh activation after
    // Create and SetActive.
    bool activeInHierarchy_ = false;
    // Not an owner: it points at the transform held in components_[0]. The constructor sets it, so
    // transform() dereferences it without a check.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;  // for roots; children ask their root
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

namespace engine {

// Defined here because the body needs the complete GameObject type.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class Fn>
bool GameObject::Visit(Fn&& fn, bool includeInactive) {
    // An inactive object cuts off its whole branch but returns true, so the walk goes on with its
    // siblings. If A has children B and C and B is inactive, A and C are visited and nothing under
    // B is. False is kept for a stop asked for by `fn` and is passed up through every level.
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(*this)) return false;
    for (int i = 0; i < ChildCount(); ++i) {
        if (!ChildAt(i)->Visit(fn, includeInactive)) return false;
    }
    return true;
}

template <class Fn>
void GameObject::VisitWorld(Fn&& fn, bool includeInactive) {
    using F = std::remove_reference_t<Fn>;
    // A lambda without captures converts to a plain function pointer, and the caller's functor
    // travels beside it as `ctx`. That pointer refers to `fn` itself, so it is good only while
    // this call runs and must not be stored.
    VisitWorldImpl([](GameObject& go, void* ctx) { return (*static_cast<F*>(ctx))(go); }, &fn, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    // Visit is not const, hence the cast; the callback only reads. The search starts with this
    // object, so if it is inactive and `includeInactive` is false the result is null.
    const_cast<GameObject*>(this)->Visit(
        [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    const_cast<GameObject*>(this)->Visit(
        [&](GameObject& go) {
            go.GetComponents<T>(out);
            return true;
        },
        includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts with the object itself and ignores active state on the way up.
    for (const GameObject* go = this; go != nullptr; go = go->ParentObject()) {
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    VisitWorld(
        [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
void GameObject::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    VisitWorld(
        [&](GameObject& go) {
            go.GetComponents<T>(out);
            return true;
        },
        includeInactive);
}

}  // namespace engine

// Every user of GameObject reaches for its transform.
#include "platform/object/Transform.h"
