/*
 * Calls the trigger callbacks on the receiver's object, then on its body's object when that is a
 * different one. A callback may destroy either party, so the references are tested before anything
 * is used again.
 */
#include "platform/physics/detail/TriggerMessages.h"

#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine::detail {

namespace {

void SendToObject(GameObject& go, Collider& other, const Ref<Collider>& otherRef, bool enter) {
    const Ref<GameObject> self(&go);
    // By index: a callback may add components.
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        // Checked just before each call, so a component disabled by an earlier callback is
        // skipped.
        if (!c->isActiveAndEnabled()) continue;
        if (enter) {
            c->OnTriggerEnter(other);
        } else {
            c->OnTriggerExit(other);
        }
        // Must come before the loop condition, which reads the object's component list again.
        if (!self || !otherRef) return;
    }
}

void Send(Collider& receiver, Collider& other, bool enter) {
    GameObject& go = receiver.gameObject();
    const Rigidbody* body = receiver.attachedRigidbody();
    GameObject* bodyObject = body && &body->gameObject() != &go ? &body->gameObject() : nullptr;
    // Taken before the first callback, which might destroy the body's object.
    const Ref<GameObject> bodyRef(bodyObject);
    const Ref<Collider> otherRef(&other);
    SendToObject(go, other, otherRef, enter);
    if (bodyObject && bodyRef && otherRef) SendToObject(*bodyObject, other, otherRef, enter);
}

}  // namespace

void SendTriggerEnter(Collider& receiver, Collider& other) { Send(receiver, other, true); }
void SendTriggerExit(Collider& receiver, Collider& other) { Send(receiver, other, false); }

}  // namespace engine::detail
