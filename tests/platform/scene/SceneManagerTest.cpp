/*
 * Drives SceneManager through loads by name and by build index, failed loads, asynchronous loads
 * and unloads, and an object that outlives a scene change. The tests call static SceneManager
 * functions while the fixture's engine exists, and a request that can be met asynchronously
 * completes when Step runs a frame. Scene pointers are used while their scene is loaded. Where an
 * object may be destroyed, the test holds a Ref instead and asks it afterwards whether the object
 * is still there.
 */
#include "SceneTestSupport.h"

#include "platform/object/Scene.h"

#include <vector>

using namespace engine;
using scenetest::Probe;

namespace {

class SceneManagerTest : public scenetest::SceneFixture {
protected:
    // Compares root names in list order and returns the first match. Children are not searched,
    // and a missing name gives null, so callers that dereference the result at once rely on the
    // scene asset having that root.
    static GameObject* Root(const Scene& scene, std::string_view name) {
        for (GameObject* r : scene.GetRootGameObjects()) {
            if (r->name() == name) return r;
        }
        return nullptr;
    }
    // One frame at 60 frames per second. Loads and unloads asked for earlier are carried out
    // inside it.
    void Step() { engine.Step(1.0f / 60.0f); }
};

}  // namespace

TEST_F(SceneManagerTest, SingleLoadReplacesTheScenesAndAdditiveLoadAddsOne) {
    Scene* main = SceneManager::LoadScene("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->name(), "Main");
    EXPECT_EQ(main->buildIndex(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene(), main);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    ASSERT_EQ(main->rootCount(), 3);
    GameObject* manager = Root(*main, "Manager");
    ASSERT_NE(manager, nullptr);
    // Scene paths start with a root's name.
    EXPECT_EQ(manager->GetComponent<Probe>()->other.Get(), Child(*Root(*main, "Level"), "Spawn"));
    EXPECT_EQ(manager->GetComponent<Probe>()->target.Get(), Root(*main, "Pool")->transform().Find("CoinTemplate"));
    // A Ref, because the single load further down destroys this object and a raw pointer could not
    // be asked whether that happened.
    Ref<GameObject> managerRef(manager);

    Scene* extra = SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->buildIndex(), 1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // Adding a scene does not make it active: Main stays so, and Extra takes position 1 behind it.
    EXPECT_EQ(SceneManager::GetActiveScene(), main);
    EXPECT_EQ(SceneManager::GetSceneAt(1), extra);
    EXPECT_TRUE(managerRef);

    Scene* loose = SceneManager::LoadScene("Loose");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->buildIndex(), -1);  // not in the build list
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), loose);
    // A single load drops the additive scene along with the active one, which is why the count
    // goes from 2 to 1 and both names are gone.
    EXPECT_EQ(SceneManager::GetSceneByName("Main"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("Extra"), nullptr);
    EXPECT_FALSE(managerRef);
}

TEST_F(SceneManagerTest, LoadsByBuildIndex) {
    Scene* extra = SceneManager::LoadScene(1);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->name(), "Extra");
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), extra);

    LogCapture capture;
    // With two scenes in the build list the valid indices are 0 and 1, so 5 and -1 miss on either
    // side. A failed single load must leave Extra loaded and active, since the lookup fails before
    // anything is replaced.
    EXPECT_EQ(SceneManager::LoadScene(5), nullptr);
    EXPECT_TRUE(capture.Contains("no scene has build index 5; scenes/BuildSettings.json lists 2 scene(s)"));
    EXPECT_FALSE(SceneManager::LoadSceneAsync(-1).succeeded());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), extra);
}

TEST_F(SceneManagerTest, UnknownOrBrokenSceneChangesNothing) {
    Scene* main = SceneManager::LoadScene("Main");
    ASSERT_NE(main, nullptr);
    Ref<GameObject> manager(Root(*main, "Manager"));
    struct Case {
        const char* scene;
        const char* expected;
    };
    const Case cases[] = {
        {"Nope", "SceneManager: there is no scene 'Nope'; add scenes/Nope.json"},
        {"Broken", "scenes/Broken.json: a scene is {\"name\": ..., \"roots\": [nodes]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        LogCapture capture;
        EXPECT_EQ(SceneManager::LoadScene(c.scene), nullptr);
        // The same bad name goes through both ways of loading. The asynchronous one is already
        // done and failed when it returns, with no frame needed.
        const AsyncOperation op = SceneManager::LoadSceneAsync(c.scene);
        EXPECT_TRUE(op.isDone());
        EXPECT_FALSE(op.succeeded());
        // A frame is run to show that the failed request left nothing behind that would replace
        // Main later.
        Step();
        // The first log entry is printed to help with a mismatch; the empty check is needed
        // because there may be no entry to index.
        EXPECT_TRUE(capture.Contains(c.expected)) << (capture.Entries().empty() ? "" : capture.Entries()[0].text);
        EXPECT_EQ(SceneManager::sceneCount(), 1);
        EXPECT_EQ(SceneManager::GetActiveScene(), main);
        EXPECT_TRUE(manager);
    }
}

TEST_F(SceneManagerTest, AsyncLoadFinishesOnTheNextFrameAndTellsListeners) {
    ASSERT_NE(SceneManager::LoadScene("Main"), nullptr);
    // What a listener saw at the moment of the call. The name is stored as a string, so the record
    // does not depend on the scene staying loaded.
    struct Heard {
        std::string scene;
        LoadSceneMode mode;
        int extraAwake;
    };
    std::vector<Heard> heard;
    Connection connection = SceneManager::sceneLoaded().Connect([&](Scene& s, LoadSceneMode mode) {
        GameObject* root = Root(s, "ExtraRoot");
        // -1 stands for a scene without ExtraRoot, which keeps a missing object apart from one
        // that has not woken yet, whose count would be 0.
        heard.push_back({s.name(), mode, root ? root->GetComponent<Probe>()->awakeCount : -1});
    });

    AsyncOperation op = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
    int completed = 0;
    Connection done = op.OnCompleted([&] { ++completed; });
    EXPECT_FALSE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 0.0f);
    // Before the frame the request shows no effect: progress is 0, the scene cannot be found and
    // no listener has been called.
    EXPECT_EQ(SceneManager::GetSceneByName("Extra"), nullptr);
    EXPECT_TRUE(heard.empty());

    Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(op.succeeded());
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    ASSERT_NE(SceneManager::GetSceneByName("Extra"), nullptr);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].scene, "Extra");
    EXPECT_EQ(heard[0].mode, LoadSceneMode::Additive);
    EXPECT_EQ(heard[0].extraAwake, 1);  // objects are awake when listeners hear of the scene
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");

    int late = 0;
    Connection lateListener = op.OnCompleted([&] { ++late; });
    EXPECT_EQ(late, 1);  // a finished operation answers at once

    connection.Disconnect();
    // This load comes after the disconnect, so the list must stay at the one entry made for Extra.
    ASSERT_NE(SceneManager::LoadScene("Loose"), nullptr);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SceneManagerTest, UnloadFinishesOnTheNextFrame) {
    Scene* main = SceneManager::LoadScene("Main");
    ASSERT_NE(SceneManager::LoadScene("Extra", LoadSceneMode::Additive), nullptr);
    Ref<GameObject> extraRoot(GameObject::Find("ExtraRoot"));
    ASSERT_TRUE(extraRoot);

    AsyncOperation op = SceneManager::UnloadSceneAsync("Extra");
    EXPECT_FALSE(op.isDone());
    // The request alone destroys nothing; the object lives until the frame that carries out the
    // unload.
    EXPECT_TRUE(extraRoot);
    Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(op.succeeded());
    EXPECT_FALSE(extraRoot);
    EXPECT_EQ(SceneManager::GetSceneByName("Extra"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), main);

    // By build index, as the transition unloads the game scene; the same scene twice in one frame.
    AsyncOperation first = SceneManager::UnloadSceneAsync(0);
    // Both requests are made while Main is still loaded. The first removes it during Step, so the
    // second finds nothing to unload and ends done but not succeeded.
    AsyncOperation second = SceneManager::UnloadSceneAsync(main);
    LogCapture capture;
    Step();
    EXPECT_TRUE(first.succeeded());
    EXPECT_TRUE(second.isDone());
    EXPECT_FALSE(second.succeeded());
    // The last scene may be unloaded too, leaving none.
    EXPECT_EQ(SceneManager::sceneCount(), 0);

    // Asked by name because main no longer points to a loaded scene. Like a failed load, this is
    // finished without waiting for a frame.
    AsyncOperation unknown = SceneManager::UnloadSceneAsync("Main");
    EXPECT_TRUE(unknown.isDone());
    EXPECT_FALSE(unknown.succeeded());
    EXPECT_TRUE(capture.Contains("cannot unload scene 'Main': it is not loaded"));
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveASingleLoad) {
    Scene* main = SceneManager::LoadScene("Main");
    ASSERT_NE(main, nullptr);
    Ref<GameObject> manager(Root(*main, "Manager"));
    Ref<GameObject> level(Root(*main, "Level"));
    // Takes Manager out of Main, so the single load that follows destroys Level and spares
    // Manager.
    GameObject::DontDestroyOnLoad(manager.Get());

    AsyncOperation op = SceneManager::LoadSceneAsync("Extra");
    Step();
    ASSERT_TRUE(op.succeeded());
    EXPECT_TRUE(manager);
    EXPECT_FALSE(level);
    EXPECT_EQ(manager->scene()->name(), "DontDestroyOnLoad");
    // Manager still has a scene, but that persistent scene is not counted: the 1 is Extra.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Extra");
    EXPECT_EQ(GameObject::Find("Manager"), manager.Get());

    LogCapture capture;
    // The refusal is immediate and logged; unloading this scene would take the surviving objects
    // with it.
    EXPECT_FALSE(SceneManager::UnloadSceneAsync(manager->scene()).succeeded());
    EXPECT_TRUE(capture.Contains("the persistent scene cannot be unloaded"));
}
