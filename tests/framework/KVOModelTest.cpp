/*
 * Checks how a KVOModel tells its observers about writes: who is called, in what order, with which
 * old and new values, and what happens when observers are added, removed or destroyed along the
 * way. Each test registers Watcher callbacks under a property key, writes through a setter or
 * SetValue, and inspects the calls that were recorded. The onCall hook lets a test act in the
 * middle of a notification, which is how reentrant writes and removals are covered.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "TestModel.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"

using Vellicor::KeyValueChange;
using Vellicor::KeyValueObservingOptions;
using Vellicor::KVOValue;

namespace {

class KVOModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        modelObject = engine::GameObject::Create("GameManager");
        model = modelObject->AddComponent<RunModel>();
    }

    // Each Watcher sits on an object of its own, so a test can destroy one without touching the
    // others.
    Watcher* NewWatcher(const char* name) { return engine::GameObject::Create(name)->AddComponent<Watcher>(); }

    // Constructed before SetUp runs, so the objects are created with the engine already in place.
    engine::Engine engine;
    engine::GameObject* modelObject = nullptr;
    RunModel* model = nullptr;
};

TEST_F(KVOModelTest, InitialCallsOnceWithTheCurrentValueAsOldAndNew) {
    model->SetScore(7);
    Watcher* initial = NewWatcher("Initial");
    Watcher* none = NewWatcher("None");

    model->AddObserver("Score", initial->Callback(), KeyValueObservingOptions::Initial);
    model->AddObserver("Score", none->Callback(), KeyValueObservingOptions::None);

    ASSERT_EQ(initial->calls.size(), 1u);
    EXPECT_EQ(initial->calls[0].key, "Score");
    EXPECT_EQ(initial->calls[0].source, modelObject);
    EXPECT_EQ(initial->calls[0].oldValue, KVOValue(7));
    EXPECT_EQ(initial->calls[0].newValue, KVOValue(7));
    EXPECT_TRUE(none->calls.empty());

    model->SetScore(8);
    ASSERT_EQ(none->calls.size(), 1u);
    EXPECT_EQ(none->calls[0].oldValue, KVOValue(7));
    EXPECT_EQ(none->calls[0].newValue, KVOValue(8));
    // One initial call plus the write: the Initial option adds a call and does not replace later
    // ones.
    EXPECT_EQ(initial->calls.size(), 2u);
}

TEST_F(KVOModelTest, EveryWriteNotifiesItsKeyInRegistrationOrderEvenWhenUnchanged) {
    std::vector<std::string> order;
    Watcher* first = NewWatcher("First");
    Watcher* second = NewWatcher("Second");
    Watcher* nameOnly = NewWatcher("NameOnly");
    first->onCall = [&] { order.push_back("first"); };
    second->onCall = [&] { order.push_back("second"); };
    model->AddObserver("Score", first->Callback(), KeyValueObservingOptions::None);
    model->AddObserver("Score", second->Callback(), KeyValueObservingOptions::None);
    model->AddObserver("Name", nameOnly->Callback(), KeyValueObservingOptions::None);

    model->SetScore(5);
    // Writes the same 5 again: no comparison filters it out, so both observers run a second time
    // with 5 as old and new value.
    model->SetScore(5);

    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second"}));
    ASSERT_EQ(first->calls.size(), 2u);
    EXPECT_EQ(first->calls[1].oldValue, KVOValue(5));
    EXPECT_EQ(first->calls[1].newValue, KVOValue(5));
    EXPECT_TRUE(nameOnly->calls.empty());

    model->SetName("Sir Hops");
    ASSERT_EQ(nameOnly->calls.size(), 1u);
    EXPECT_EQ(nameOnly->calls[0].oldValue, KVOValue(std::string()));
    EXPECT_EQ(nameOnly->calls[0].newValue, KVOValue(std::string("Sir Hops")));
}

TEST_F(KVOModelTest, AnEqualCallbackMadeLaterRemovesTheObserverFromEveryKey) {
    Watcher* removed = NewWatcher("Removed");
    Watcher* kept = NewWatcher("Kept");
    model->AddObserver("Score", removed->Callback(), KeyValueObservingOptions::None);
    model->AddObserver("Name", removed->Callback(), KeyValueObservingOptions::None);
    model->AddObserver("Score", kept->Callback(), KeyValueObservingOptions::None);

    // Bind makes a fresh callback that matches by object and method, so callers need not keep the
    // one they registered.
    model->RemoveObserver(KeyValueChange::Bind(removed, &Watcher::ValueChanged));
    // Another method of the same object is another observer: nothing of `kept` goes.
    model->RemoveObserver(KeyValueChange::Bind(kept, &Watcher::Tally));
    model->SetScore(1);
    model->SetName("x");

    EXPECT_TRUE(removed->calls.empty());
    EXPECT_EQ(kept->calls.size(), 1u);
    EXPECT_EQ(model->ObserverCount("Score"), 1u);
    EXPECT_EQ(model->ObserverCount("Name"), 0u);
}

TEST_F(KVOModelTest, ObserversChangedDuringANotificationTakeEffectSafely) {
    Watcher* a = NewWatcher("A");
    Watcher* b = NewWatcher("B");
    Watcher* c = NewWatcher("C");
    Watcher* late = NewWatcher("Late");
    // A removes itself and B (not reached yet), and registers Late.
    a->onCall = [&] {
        model->RemoveObserver(a->Callback());
        model->RemoveObserver(b->Callback());
        model->AddObserver("Score", late->Callback(), KeyValueObservingOptions::None);
    };
    // Registration order sets the trace: A runs first and removes B before its turn, C still runs,
    // and Late waits.
    for (Watcher* w : {a, b, c}) model->AddObserver("Score", w->Callback(), KeyValueObservingOptions::None);

    model->SetScore(1);
    EXPECT_EQ(a->calls.size(), 1u);
    EXPECT_EQ(b->calls.size(), 0u) << "removed during the notification: skipped";
    EXPECT_EQ(c->calls.size(), 1u);
    EXPECT_EQ(late->calls.size(), 0u) << "added during the notification: waits for the next";

    // A is gone, so its hook does not run again and Late is not registered twice. C and Late are
    // the two observers left at the end.
    model->SetScore(2);
    EXPECT_EQ(a->calls.size(), 1u);
    EXPECT_EQ(b->calls.size(), 0u);
    EXPECT_EQ(c->calls.size(), 2u);
    EXPECT_EQ(late->calls.size(), 1u);
    EXPECT_EQ(model->ObserverCount("Score"), 2u);
}

TEST_F(KVOModelTest, AWriteInsideANotificationNotifiesItsOwnKeyAtOnce) {
    Watcher* scoreWatcher = NewWatcher("Score");
    Watcher* progressWatcher = NewWatcher("Progress");
    scoreWatcher->onCall = [&] {
        model->SetProgress(0.5f);
        // Removal comes after the nested write, so the single recorded call shows that SetProgress
        // notified before it returned.
        model->RemoveObserver(progressWatcher->Callback());
    };
    model->AddObserver("Score", scoreWatcher->Callback(), KeyValueObservingOptions::None);
    model->AddObserver("Progress", progressWatcher->Callback(), KeyValueObservingOptions::None);

    model->SetScore(3);
    ASSERT_EQ(progressWatcher->calls.size(), 1u);
    EXPECT_EQ(progressWatcher->calls[0].newValue, KVOValue(0.5f));
    model->SetProgress(1.0f);
    EXPECT_EQ(progressWatcher->calls.size(), 1u);
    EXPECT_EQ(model->ObserverCount("Progress"), 0u);
}

TEST_F(KVOModelTest, ReadsAndWritesPropertiesByName) {
    engine::LogCapture log;
    model->SetScore(7);
    EXPECT_EQ(model->GetValue("Score"), KVOValue(7));
    // Version can be read by name but not written, as the end of the test shows.
    EXPECT_EQ(model->GetValue("Version"), KVOValue(std::string("1.0")));

    Watcher* w = NewWatcher("W");
    model->AddObserver("Progress", w->Callback(), KeyValueObservingOptions::None);
    model->SetValue("Score", KVOValue(9));
    model->SetValue("Progress", KVOValue(1));  // an integer written into a float property
    EXPECT_EQ(model->Score(), 9);
    EXPECT_FLOAT_EQ(model->Progress(), 1.0f);
    ASSERT_EQ(w->calls.size(), 1u) << "a write by name takes the normal write path";
    // Checked before the bad names are used, which shows that valid reads and writes and the
    // integer conversion log nothing.
    EXPECT_TRUE(log.Entries().empty());

    // An unknown key gives an empty KVOValue and one log entry instead of stopping.
    EXPECT_EQ(model->GetValue("Nope"), KVOValue());
    EXPECT_EQ(log.CountContaining("no observable property 'Nope'"), 1);
    model->SetValue("Version", KVOValue(std::string("2.0")));
    EXPECT_EQ(log.CountContaining("no writable property 'Version'"), 1);
}

TEST_F(KVOModelTest, AnObserverWhoseObjectIsGoneIsSkipped) {
    Watcher* gone = NewWatcher("Gone");
    Watcher* kept = NewWatcher("Kept");
    model->AddObserver("Score", gone->Callback(), KeyValueObservingOptions::None);
    model->AddObserver("Score", kept->Callback(), KeyValueObservingOptions::None);
    // Destroyed without a RemoveObserver call, so the model itself has to notice that the
    // callback's object is gone.
    engine::Object::DestroyImmediate(&gone->gameObject());

    model->SetScore(4);
    EXPECT_EQ(kept->calls.size(), 1u);
    EXPECT_EQ(model->ObserverCount("Score"), 1u);
}

TEST_F(KVOModelTest, SteadyNotificationsAllocateNothing) {
    Watcher* w = NewWatcher("W");
    // The same callback is registered twice under each key and both registrations count, so one
    // write makes two calls.
    for (const char* key : {"Score", "Progress"}) {
        model->AddObserver(key, KeyValueChange::Bind(w, &Watcher::Tally), KeyValueObservingOptions::None);
        model->AddObserver(key, KeyValueChange::Bind(w, &Watcher::Tally), KeyValueObservingOptions::None);
    }
    // A first write before counting starts keeps any one-time growth for this key out of the
    // measurement. It also makes 2 of the calls totalled below.
    model->SetScore(0);

    const AllocationCounter allocations;
    for (int i = 0; i < 100; ++i) {
        model->SetScore(i);
        model->SetProgress(static_cast<float>(i) / 100.0f);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    // A hundred rounds of two writes with two calls each give 400, plus the 2 from the first
    // write.
    EXPECT_EQ(w->count, 2 + 400);

    // The counter does see allocations: a long text value is copied into the notification.
    const AllocationCounter probe;
    model->SetName(std::string(64, 'x'));
    EXPECT_GT(probe.Count(), 0u);
}

}  // namespace
