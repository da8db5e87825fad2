/*
 * Maps event names to lists of handlers and calls them on the raiser's stack, before TriggerEvent
 * returns. The static calls reach the bus through the cached eventManager reference;
 * StartListening and TriggerEvent search the scene when it is empty, StopListening does not.
 * Deliver runs a copy of the list, held in a buffer for its nesting level.
 */
#include "game_flow/EventManager.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

engine::Ref<EventManager> EventManager::eventManager;

EventManager* EventManager::Instance() {
    if (EventManager* live = eventManager.Get()) return live;
    EventManager* found = engine::GameObject::FindObjectOfType<EventManager>();
    eventManager = found;
    // A failed search is not remembered, so each later call through Instance searches and logs
    // again until a bus is found.
    if (!found) {
        engine::Log::Error("There needs to be one active EventManager in the scene; add an EventManager "
                           "component to an active object of the game scene");
        return nullptr;
    }
    found->Init();
    return found;
}

void EventManager::Init() {
    // Creates the dictionary only when there is none, so a repeated Init keeps the registrations.
    if (!eventDictionary) eventDictionary.emplace();
}

void EventManager::StartListening(std::string_view eventName, const EventHandler& listener) {
    EventManager* bus = Instance();
    if (!bus) return;
    Dictionary& events = *bus->eventDictionary;
    auto it = events.find(eventName);
    if (it == events.end()) it = events.emplace(std::string(eventName), MulticastEvent{}).first;
    it->second.Add(listener);
}

void EventManager::StopListening(std::string_view eventName, const EventHandler& listener) {
    EventManager* bus = eventManager.Get();
    if (!bus || !bus->eventDictionary) return;
    const auto it = bus->eventDictionary->find(eventName);
    // The entry stays in the dictionary when its last handler goes, which is why Deliver also
    // tests for an empty list.
    if (it != bus->eventDictionary->end()) it->second.Remove(listener);
}

void EventManager::TriggerEvent(std::string_view eventName) {
    if (EventManager* bus = Instance()) bus->Deliver(eventName);
}

void EventManager::Deliver(std::string_view eventName) {
    const auto it = eventDictionary->find(eventName);
    if (it == eventDictionary->end() || it->second.empty()) return;

    // Kept in a local because nested deliveries change the member. The outer delivery uses buffer
    // 0, and an event raised by one of its handlers uses buffer 1, so neither overwrites the
    // other's snapshot.
    const std::size_t depth = _deliveryDepth;
    if (_deliveryBuffers.size() <= depth) _deliveryBuffers.emplace_back();
    // NOTE: a snapshot, so handlers may (un)register during the delivery without changing it.
    _deliveryBuffers[depth].assign(it->second.handlers().begin(), it->second.handlers().end());

    // Tells after each handler whether this object still exists. Once it is gone, the buffers and
    // the depth must not be touched, so the early return leaves the depth as it is.
    const engine::Ref<EventManager> self(this);
    ++_deliveryDepth;
    for (std::size_t i = 0; i < _deliveryBuffers[depth].size(); ++i) {
        // A copy: a nested delivery may grow _deliveryBuffers and move this snapshot.
        const EventHandler handler = _deliveryBuffers[depth][i];
        handler();
        if (!self) return;  // a handler destroyed the bus outright
    }
    --_deliveryDepth;
}

const MulticastEvent* EventManager::FindEvent(std::string_view eventName) const {
    if (!eventDictionary) return nullptr;
    const auto it = eventDictionary->find(eventName);
    return it == eventDictionary->end() ? nullptr : &it->second;
}

void EventManager::OnDestroy() {
    // Another EventManager being destroyed must not clear the reference to the one in use.
    if (eventManager.Get() == this) eventManager.Reset();
}

void EventManager::RegisterType() { engine::TypeRegistry::Instance().Register<EventManager>(); }
