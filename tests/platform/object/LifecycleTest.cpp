/*
 * Pins down the order in which the engine calls component callbacks, frame by frame. Small
 * components write lines such as "a.Update" to a log, and a test steps the engine, takes the lines
 * and compares them with the full expected list, so an extra or missing call fails as well. The
 * log belongs to the fixture and is reached through a global pointer that is set only while a test
 * runs. Other tests cover deferred destruction, activation through the hierarchy, searches, time
 * scaling, application pause and scene unloading.
 */
#include <gtest/gtest.h>

#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Null outside a running test. The fixture's engine is destroyed after TearDown, so any callback
// made then writes nothing.
std::vector<std::string>* g_log = nullptr;

void Note(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

class Probe : public Component {
    LANES_COMPONENT(Probe)
public:
    std::string id = "p";
    // Both hooks run after their callback has written its line, so whatever a hook causes appears
    // later in the log.
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onAwake;

    void Awake() override {
        Note(id + ".Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note(id + ".OnEnable"); }
    void Start() override { Note(id + ".Start"); }
    void FixedUpdate() override { Note(id + ".FixedUpdate"); }
    void Update() override {
        Note(id + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note(id + ".LateUpdate"); }
    void OnDisable() override { Note(id + ".OnDisable"); }
    void OnDestroy() override { Note(id + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(id + (paused ? ".Pause" : ".Resume")); }
};

// A base with only a late phase, and a class made from it that adds nothing: it is still called.
class LateOnly : public Component {
public:
    std::string id = "l";
    void LateUpdate() override { Note(id + ".LateUpdate"); }
};
class LateHeir : public LateOnly {
    LANES_COMPONENT(LateHeir)
};
class UpdateOnly : public Component {
    LANES_COMPONENT(UpdateOnly)
public:
    std::string id = "u";
    void Update() override { Note(id + ".Update"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }

    // Adding a component to an active object would wake it before its id is set, and the line
    // would read "p.Awake". The object is therefore switched off during the set-up and then put
    // back as it was. Under active parents Awake and OnEnable run inside that last call, so their
    // lines are in the log on return.
    Probe* MakeProbe(const std::string& id, Transform* parent = nullptr) {
        auto* go = GameObject::Create(id, parent);
        const bool wasActive = go->activeSelf();
        go->SetActive(false);  // so that Awake already sees the id
        auto* p = go->AddComponent<Probe>();
        p->id = id;
        go->SetActive(wasActive);
        return p;
    }
    // Hands over the lines and leaves the log empty, so each comparison covers only what happened
    // since the previous one.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    // Declared before the engine, so it is destroyed after it.
    std::vector<std::string> log;
    Engine engine;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(LifecycleTest, FrameOrderOfOneComponent) {
    Time::SetFixedDeltaTime(0.02f);
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->id = "a";
    EXPECT_TRUE(Take().empty()) << "an inactive object wakes nothing";

    go->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));

    // A first frame of exactly one fixed step: Start comes ahead of even the FixedUpdate.
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    engine.Step(0.01f);  // not enough for a fixed step
    EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate"}));

    Object::Destroy(go);
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    // The 0.01 s left over from the last frame and this 0.01 s make up 0.02 s, so a fixed step
    // runs again. The doomed object still gets this whole frame before it is disabled and
    // destroyed.
    engine.Step(0.01f);
    EXPECT_EQ(Take(), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    Probe* spawner = MakeProbe("s");
    bool spawned = false;
    spawner->onUpdate = [&](Probe&) {
        if (!spawned) {
            spawned = true;
            MakeProbe("child");
        }
    };
    // Steps of 0.001 s are too short for a fixed step here, which keeps FixedUpdate lines out of
    // the expected lists. The child wakes at once, inside the spawner's Update, but gets neither
    // Start nor LateUpdate in this frame.
    engine.Step(0.001f);
    const Lines first = Take();
    EXPECT_EQ(first, (Lines{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "child.Awake", "child.OnEnable",
                            "s.LateUpdate"}));
    // The child's Start runs before anyone's Update, even that of the older spawner.
    engine.Step(0.001f);
    EXPECT_EQ(Take(), (Lines{"child.Start", "s.Update", "child.Update", "s.LateUpdate", "child.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedDuringUpdateStillFinishesFrameThenReadsAsNone) {
    Probe* a = MakeProbe("a");
    Probe* b = MakeProbe("b");
    Ref<GameObject> bRef(&b->gameObject());
    Ref<Probe> bProbe(b);
    engine.Step(0.001f);
    Take();
    // The destroy request comes before b has had its turn, yet b still gets Update and LateUpdate.
    // Afterwards the references to the object and to its component both read as none.
    a->onUpdate = [&](Probe&) { Object::Destroy(bRef.Get()); };
    engine.Step(0.001f);
    EXPECT_EQ(Take(), (Lines{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(bProbe);
    EXPECT_EQ(bProbe.Get(), nullptr);
}

TEST_F(LifecycleTest, ImmediateDestroyDuringIterationSkipsTheVictim) {
    Probe* a = MakeProbe("a");
    Probe* b = MakeProbe("b");
    engine.Step(0.001f);
    Take();
    Ref<GameObject> victim(&b->gameObject());
    // Unlike Destroy, this tears b down inside a's Update, while the engine is going through the
    // components. The loop must carry on without calling b.
    a->onUpdate = [&](Probe&) { Object::DestroyImmediate(victim.Get()); };
    engine.Step(0.001f);
    EXPECT_EQ(Take(), (Lines{"a.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, HierarchyActivationCascadesAndDisabledComponentsWaitForEnable) {
    Probe* parent = MakeProbe("parent");
    Probe* child = MakeProbe("child", &parent->transform());
    engine.Step(0.001f);
    Take();

    // Only the parent's own flag changes. The child stays active by itself but not in the
    // hierarchy, and is disabled after its parent.
    parent->gameObject().SetActive(false);
    EXPECT_EQ(Take(), (Lines{"parent.OnDisable", "child.OnDisable"}));
    EXPECT_TRUE(child->gameObject().activeSelf());
    EXPECT_FALSE(child->gameObject().activeInHierarchy());

    engine.Step(0.001f);
    EXPECT_TRUE(Take().empty()) << "inactive objects get no updates";

    // Disabling under an inactive parent writes no line, as the child was already off. It then
    // stays off when the parent returns, until it is enabled itself. Neither Awake nor Start is
    // repeated.
    child->SetEnabled(false);
    parent->gameObject().SetActive(true);
    EXPECT_EQ(Take(), (Lines{"parent.OnEnable"}));
    child->SetEnabled(true);
    EXPECT_EQ(Take(), (Lines{"child.OnEnable"}));
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsFirstEnabled) {
    auto* go = GameObject::Create("late");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->id = "late";
    // Awake depends on the object being active, OnEnable and Start on the component being enabled
    // too. So activation gives Awake alone, and the rest follows once SetEnabled(true) is called.
    p->SetEnabled(false);
    go->SetActive(true);
    engine.Step(0.001f);
    EXPECT_EQ(Take(), (Lines{"late.Awake"})) << "a disabled component wakes but is not enabled";
    engine.Step(0.001f);
    EXPECT_TRUE(Take().empty());
    p->SetEnabled(true);
    engine.Step(0.001f);
    EXPECT_EQ(Take(), (Lines{"late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingInAwakeStopsTheRestOfTheActivation) {
    auto* go = GameObject::Create("x");
    go->SetActive(false);
    auto* first = go->AddComponent<Probe>();
    first->id = "first";
    // Switching the object off from the first Awake ends the activation there: the first component
    // gets no OnEnable and the second no Awake.
    first->onAwake = [](Probe& p) { p.gameObject().SetActive(false); };
    auto* second = go->AddComponent<Probe>();
    second->id = "second";
    go->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"first.Awake"}));
    EXPECT_FALSE(go->activeInHierarchy());
}

TEST_F(LifecycleTest, FindByClassTagAndName) {
    Probe* a = MakeProbe("alpha");
    Probe* b = MakeProbe("beta", &a->transform());
    b->gameObject().SetTag("Player");
    EXPECT_EQ(GameObject::FindObjectOfType<Probe>(), a);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &b->gameObject());
    EXPECT_EQ(GameObject::Find("beta"), &b->gameObject());

    // This hides the child as well, so the plain searches find nothing. Passing true includes
    // inactive objects, which brings back both probes.
    a->gameObject().SetActive(false);
    EXPECT_EQ(GameObject::FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Probe>(true), a);
    std::vector<Probe*> all;
    GameObject::FindObjectsOfType<Probe>(all, true);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr) << "tag search sees active objects only";
}

TEST_F(LifecycleTest, ApplicationPauseReachesLiveComponents) {
    MakeProbe("a");
    Probe* off = MakeProbe("off");
    engine.Step(0.001f);
    off->SetEnabled(false);
    Take();
    engine.SetApplicationPaused(true);
    // Repeating the same state is not reported again, so only one Pause is logged. The disabled
    // probe hears of neither change.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(Take(), (Lines{"a.Pause", "a.Resume"}));
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsButNotFrames) {
    Probe* p = MakeProbe("p");
    engine.Step(0.02f);
    // Drops the lines of the first frame, which ran at normal speed.
    Take();
    Time::SetTimeScale(0.0f);
    engine.StepFrames(5, 0.02f);
    const Lines lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "p.FixedUpdate"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "p.Update"), 5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
    (void)p;
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    Probe* p = MakeProbe("p");
    Time::SetFixedDeltaTime(0.02f);
    Time::SetTimeScale(0.5f);
    // Ten frames of 0.02 s at half speed give 0.1 s of game time against 0.2 s of unscaled time.
    engine.StepFrames(10, 0.02f);  // 0.1 s of game time = 5 steps
    const Lines lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "p.FixedUpdate"), 5);
    EXPECT_NEAR(Time::time(), 0.1, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.2, 1e-6);
    (void)p;
}

TEST_F(LifecycleTest, PersistentObjectsSurviveUnloadingTheirScene) {
    World& world = engine.world();
    Scene* level = world.CreateScene("Level");
    Probe* keep = MakeProbe("keep");
    Probe* lose = MakeProbe("lose");
    EXPECT_EQ(lose->gameObject().scene(), level);
    // Moves the object out of the level into the persistent scene, so the unload below does not
    // take it along.
    GameObject::DontDestroyOnLoad(&keep->gameObject());
    Ref<Probe> keepRef(keep), loseRef(lose);
    world.UnloadScene(level);
    EXPECT_TRUE(keepRef);
    // Reads as none straight after the unload, with no frame stepped in between.
    EXPECT_FALSE(loseRef);
    EXPECT_EQ(keep->gameObject().scene(), world.persistentScene());
}

// Each phase calls only the classes with code for it, an inherited override counting, and keeps the
// order the components went live in, through disabling and enabling again.
TEST_F(LifecycleTest, PhasesReachTheClassesThatHaveThemInLiveOrder) {
    Time::SetFixedDeltaTime(0.02f);
    auto* go = GameObject::Create("mixed");
    auto* heir = go->AddComponent<LateHeir>();
    auto* u = go->AddComponent<UpdateOnly>();
    Probe* p = go->AddComponent<Probe>();
    p->id = "p";
    engine.Step(0.02f);
    // The first frame holds the Start lines; dropping them leaves a plain frame to compare.
    Take();
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"p.FixedUpdate", "u.Update", "p.Update", "l.LateUpdate", "p.LateUpdate"}));
    heir->SetEnabled(false);
    u->SetEnabled(false);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    // Enabling again puts a component at the back. The live order was heir, u, p; with the first
    // two switched off and on it becomes p, heir, u, so p now leads in both Update and LateUpdate.
    heir->SetEnabled(true);
    u->SetEnabled(true);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"p.FixedUpdate", "p.Update", "u.Update", "p.LateUpdate", "l.LateUpdate"}));
}
