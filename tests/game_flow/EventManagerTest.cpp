/*
 * Checks the EventManager bus: handlers are registered under an event name, and TriggerEvent calls
 * them in order before it returns. Most tests use a fixture that creates the bus, with Listener
 * components that append their object's name to a shared list, so the list shows who was called
 * and when. Further tests cover changes made during a delivery, listeners or a bus that have been
 * destroyed, and heap use. The last one starts without a bus.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "game_flow/GameFlow.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Records deliveries for the tests. OnEvent appends the name before it runs during, so whatever a
// nested raise records comes after this listener's own name. Quiet only counts, which keeps the
// string copy out of the allocation test.
class Listener : public engine::Component {
    LANES_COMPONENT(Listener)
public:
    std::vector<std::string>* order = nullptr;
    std::function<void()> during;  // runs inside the handler
    int calls = 0;

    void OnEvent() {
        ++calls;
        if (order) order->push_back(name());
        if (during) during();
    }
    void Quiet() { ++calls; }

    // Builds a new handler on each call. Unregistering with it works because handlers match by
    // object and method, not by being the same instance.
    EventHandler Handler() { return EventHandler::Bind(this, &Listener::OnEvent); }
};

// Unregisters when destroyed, as the runner does.
class TidyListener : public engine::Component {
    LANES_COMPONENT(TidyListener)
public:
    // Registers in Start, which runs in an engine step and not in AddComponent, so a test must
    // step the engine before the handler is on the bus.
    void Start() override {
        EventManager::StartListening(Events::GameStart, EventHandler::Bind(this, &TidyListener::OnGameStart));
    }
    void OnDestroy() override {
        EventManager::StopListening(Events::GameStart, EventHandler::Bind(this, &TidyListener::OnGameStart));
    }
    void OnGameStart() {}
};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameFlowTypes();
        busObject = engine::GameObject::Create("Managers");
        busObject->AddComponent<EventManager>();
    }

    // Each listener gets an object of its own, since the object's name is what identifies it in
    // order.
    Listener* NewListener(const char* name) {
        auto* listener = engine::GameObject::Create(name)->AddComponent<Listener>();
        listener->order = &order;
        return listener;
    }

    engine::Engine engine;
    engine::GameObject* busObject = nullptr;
    std::vector<std::string> order;
};

using Order = std::vector<std::string>;

TEST_F(EventManagerTest, DeliversToTheNamedEventInRegistrationOrder) {
    Listener* character = NewListener("Character");
    Listener* camera = NewListener("Camera");
    Listener* light = NewListener("Light");
    Listener* other = NewListener("Other");
    for (Listener* l : {character, camera, light}) EventManager::StartListening(Events::GameStart, l->Handler());
    // Registered for another event only, so its absence from the list shows that events are kept
    // apart by name.
    EventManager::StartListening(Events::GameEnd, other->Handler());

    EventManager::TriggerEvent(Events::GameStart);
    EXPECT_EQ(order, (Order{"Character", "Camera", "Light"}));

    EventManager::TriggerEvent("gamestart");  // names are case-sensitive
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(EventManagerTest, ADeliveryUsesTheListAsItStoodWhenItBegan) {
    Listener* selection = NewListener("Selection");
    Listener* light = NewListener("Light");
    Listener* camera = NewListener("Camera");
    Listener* late = NewListener("Late");
    // The light reacts once: it unregisters inside its own handler, and also drops the camera
    // (not reached yet) and registers a late handler.
    light->during = [&] {
        EventManager::StopListening(Events::GameStart, light->Handler());
        EventManager::StopListening(Events::GameStart, camera->Handler());
        EventManager::StartListening(Events::GameStart, late->Handler());
    };
    for (Listener* l : {selection, light, camera}) EventManager::StartListening(Events::GameStart, l->Handler());

    EventManager::TriggerEvent(Events::GameStart);
    // The camera is still called although it was unregistered before its turn, and the late
    // handler is not called although it was already registered.
    EXPECT_EQ(order, (Order{"Selection", "Light", "Camera"}));

    order.clear();
    EventManager::TriggerEvent(Events::GameStart);
    // The second raise sees all three changes: the light and the camera are gone and the late
    // handler has joined.
    EXPECT_EQ(order, (Order{"Selection", "Late"}));
}

TEST_F(EventManagerTest, ARaiseInsideAHandlerIsDeliveredAtOnce) {
    Listener* segments = NewListener("Segments");
    Listener* notes = NewListener("Notes");
    Listener* after = NewListener("After");
    // Raises a second event from within the first of two GameStart handlers. Immediate delivery
    // puts Notes between Segments and After; a queued one would give Segments, After, Notes.
    segments->during = [&] { EventManager::TriggerEvent(Events::SegmentAdded); };
    // Adds Notes to GameStart while that event is still being delivered. It appears just once in
    // the result, so the addition does not take part in the running delivery, even when made from
    // a nested one.
    notes->during = [&] { EventManager::StartListening(Events::GameStart, notes->Handler()); };
    EventManager::StartListening(Events::GameStart, segments->Handler());
    EventManager::StartListening(Events::SegmentAdded, notes->Handler());
    EventManager::StartListening(Events::GameStart, after->Handler());

    EventManager::TriggerEvent(Events::GameStart);
    EXPECT_EQ(order, (Order{"Segments", "Notes", "After"}));
}

TEST_F(EventManagerTest, NamesWithoutHandlersDoNothing) {
    engine::LogCapture log;
    EventManager::TriggerEvent(Events::DanceFloorEnter);
    EXPECT_EQ(EventManager::Instance()->FindEvent(Events::DanceFloorEnter), nullptr) << "no entry is created";

    Listener* camera = NewListener("Camera");
    EventManager::StartListening(Events::DanceFloorExit, camera->Handler());
    EventManager::StopListening(Events::DanceFloorExit, camera->Handler());
    // An entry with no handlers is a different state from no entry at all, but raising the event
    // calls nobody in either case.
    const MulticastEvent* entry = EventManager::Instance()->FindEvent(Events::DanceFloorExit);
    ASSERT_NE(entry, nullptr) << "unregistering the last handler keeps the entry";
    EXPECT_TRUE(entry->empty());
    EventManager::TriggerEvent(Events::DanceFloorExit);
    EXPECT_EQ(camera->calls, 0);

    // Unknown names and handlers that were never registered are ignored.
    EventManager::StopListening("NoSuchEvent", camera->Handler());
    EventManager::StopListening(Events::DanceFloorExit, camera->Handler());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(EventManagerTest, AHandlerBuiltAgainFromTheSameObjectAndMethodUnregisters) {
    Listener* a = NewListener("A");
    Listener* b = NewListener("B");
    // Static so that the lambda below can use it without a capture; only a lambda that captures
    // nothing converts to a plain function pointer.
    static int freeCalls = 0;
    // The static keeps its value if the test is repeated in the same process, so it is reset here.
    freeCalls = 0;
    // A free function has no object to be matched by, so the address of this variable serves as
    // its key. Passing &order with the same function does not match.
    const int ownerKey = 0;
    void (*freeHandler)() = [] { ++freeCalls; };
    EventManager::StartListening(Events::GameEnd, a->Handler());
    EventManager::StartListening(Events::GameEnd, EventHandler::Function(&ownerKey, freeHandler));

    // Other object, other method, other key: none of these match.
    EventManager::StopListening(Events::GameEnd, b->Handler());
    EventManager::StopListening(Events::GameEnd, EventHandler::Bind(a, &Listener::Quiet));
    EventManager::StopListening(Events::GameEnd, EventHandler::Function(&order, freeHandler));
    EventManager::TriggerEvent(Events::GameEnd);
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(freeCalls, 1);

    // Built separately from the handler that was registered, yet equal to it in object and method,
    // so it removes that one. The counts then stay at 1 after the second raise.
    EventManager::StopListening(Events::GameEnd, EventHandler::Bind(a, &Listener::OnEvent));
    EventManager::StopListening(Events::GameEnd, EventHandler::Function(&ownerKey, freeHandler));
    EventManager::TriggerEvent(Events::GameEnd);
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(freeCalls, 1);
}

TEST_F(EventManagerTest, AHandlerWhoseObjectIsGoneIsSkipped) {
    Listener* gone = NewListener("Gone");
    Listener* kept = NewListener("Kept");
    // The listener to be destroyed is registered first, so the delivery has to pass over it and
    // still reach the one behind it.
    EventManager::StartListening(Events::EndFlying, gone->Handler());
    EventManager::StartListening(Events::EndFlying, kept->Handler());
    // Destroyed without unregistering, so the bus still holds a handler whose object no longer
    // exists.
    engine::Object::DestroyImmediate(&gone->gameObject());

    EventManager::TriggerEvent(Events::EndFlying);
    EXPECT_EQ(order, (Order{"Kept"}));
}

TEST_F(EventManagerTest, ASceneReloadBringsAFreshEmptyBus) {
    Listener* camera = NewListener("Camera");
    EventManager::StartListening(Events::GameStart, camera->Handler());
    ASSERT_NE(EventManager::Instance(), nullptr);

    // The camera outlives the old bus, so its count staying at 0 shows that the new bus took over
    // no registrations. The step lets the destruction finish before the second bus is created.
    engine::Object::Destroy(busObject);
    engine.Step(1.0f / 60);
    auto* second = engine::GameObject::Create("Managers")->AddComponent<EventManager>();
    EXPECT_EQ(EventManager::Instance(), second);
    EventManager::TriggerEvent(Events::GameStart);
    EXPECT_EQ(camera->calls, 0);
}

TEST_F(EventManagerTest, StopListeningDuringTeardownIsSilentOnceTheBusIsGone) {
    // Created before the bus's object is destroyed, unregistering from OnDestroy afterwards.
    auto* runner = engine::GameObject::Create("Runner")->AddComponent<TidyListener>();
    engine.Step(1.0f / 60);  // Start: registers
    ASSERT_EQ(EventManager::Instance()->FindEvent(Events::GameStart)->size(), 1u);

    engine::LogCapture log;
    // The bus goes first, so the runner's OnDestroy calls StopListening when no bus is left. The
    // log capture is already open and covers both destructions.
    engine::Object::DestroyImmediate(busObject);
    engine::Object::DestroyImmediate(&runner->gameObject());
    EventManager::StopListening(Events::GameStart, EventHandler::Function(nullptr, [] {}));
    EXPECT_TRUE(log.Entries().empty()) << "no error and no search for a bus";
}

TEST_F(EventManagerTest, SteadyDeliveryAllocatesNothing) {
    Listener* l = NewListener("L");
    // The same handler is registered four times and the bus keeps all four, so one raise calls it
    // four times.
    for (int i = 0; i < 4; ++i) {
        EventManager::StartListening(Events::StartFlying, EventHandler::Bind(l, &Listener::Quiet));
    }
    Listener* nested = NewListener("Nested");
    nested->during = [] { EventManager::TriggerEvent(Events::StartFlying); };
    EventManager::StartListening(Events::WorldChange, EventHandler::Bind(nested, &Listener::Quiet));
    // One raise of each event before the counter starts, so that any storage set up on first use
    // is not counted.
    EventManager::TriggerEvent(Events::StartFlying);
    EventManager::TriggerEvent(Events::WorldChange);

    const AllocationCounter allocations;
    for (int i = 0; i < 100; ++i) {
        EventManager::TriggerEvent(Events::StartFlying);
        EventManager::TriggerEvent(Events::WorldChange);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    // StartFlying is raised once before the counter and 100 times in the loop, with four
    // registrations each time: 4 * 101 = 404 calls.
    EXPECT_EQ(l->calls, 4 * 101);

    const AllocationCounter probe;  // the counter does see allocations
    EventManager::StartListening("SomethingNew", EventHandler::Bind(l, &Listener::Quiet));
    EXPECT_GT(probe.Count(), 0u);
}

// Without a bus a registration is not held back for later: it is dropped, and a bus created
// afterwards does not know of it. Unregistering stays silent because teardown may well run after
// the bus has gone.
TEST(EventManagerWithoutBusTest, RegistrationsAndRaisesAreLostWithAnErrorAndUnregisteringIsSilent) {
    engine::Engine engine;
    auto* listener = engine::GameObject::Create("Camera")->AddComponent<Listener>();
    engine::LogCapture log;

    EventManager::StopListening(Events::GameStart, listener->Handler());
    EXPECT_TRUE(log.Entries().empty());

    EventManager::StartListening(Events::GameStart, listener->Handler());
    EventManager::TriggerEvent(Events::GameStart);
    EXPECT_EQ(EventManager::Instance(), nullptr);
    // StartListening, TriggerEvent and Instance each look for the bus and log the message once,
    // which makes three. The earlier StopListening adds none.
    EXPECT_EQ(log.CountContaining("one active EventManager in the scene"), 3);
    EXPECT_EQ(listener->calls, 0);

    // A bus added later starts empty.
    engine::GameObject::Create("Managers")->AddComponent<EventManager>();
    EventManager::TriggerEvent(Events::GameStart);
    EXPECT_EQ(listener->calls, 0);
}

}  // namespace
