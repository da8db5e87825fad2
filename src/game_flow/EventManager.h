#pragma once
// EventManager: the game scene's bus of named events without data, delivered synchronously in
// registration order. Found in the scene on first use; a scene reload brings a fresh, empty bus.

#include "game_flow/EventHandler.h"
#include "game_flow/MulticastEvent.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class EventManager final : public engine::Component {
    LANES_COMPONENT(EventManager)
public:
    // The scene's bus, found and initialised on first use; nullptr (with an error) when the scene
    // has no active EventManager.
    static EventManager* Instance();

    // Registrations are lost when there is no bus.
    static void StartListening(std::string_view eventName, const EventHandler& listener);
    // Silent, and searches nothing, once the bus is gone (the scene is being torn down).
    static void StopListening(std::string_view eventName, const EventHandler& listener);
    // Calls the handlers registered for `eventName` as the list stood when the call began: a
    // handler removed meanwhile still runs this once, one added waits for the next raise.
    static void TriggerEvent(std::string_view eventName);

    // The entry of `eventName`, or nullptr when nobody ever registered for it.
    const MulticastEvent* FindEvent(std::string_view eventName) const;

    bool ReceivesUpdates() const override { return false; }
    void OnDestroy() override;

    static void RegisterType();

private:
    using Dictionary = std::map<std::string, MulticastEvent, std::less<>>;

    void Init();
    void Deliver(std::string_view eventName);

    static engine::Ref<EventManager> eventManager;
    std::optional<Dictionary> eventDictionary;
    // One snapshot per nesting level of deliveries, kept so a steady delivery allocates nothing.
    std::vector<std::vector<EventHandler>> _deliveryBuffers;
    std::size_t _deliveryDepth = 0;
};
