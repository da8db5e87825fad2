#pragma once
// TriggerMessages: delivery of OnTriggerEnter/OnTriggerExit to the live components of a
// collider's object and of its body's object, stopping if a callback destroys either party.

namespace engine {
class Collider;
}

namespace engine::detail {

void SendTriggerEnter(Collider& receiver, Collider& other);
void SendTriggerExit(Collider& receiver, Collider& other);

}  // namespace engine::detail
