/*
 * Plays scene changes frame by frame and checks at which point of the curtain's animation the old
 * game scene goes and the new one is there. One test loads the Transition scene on top of the game
 * scene; the other drives a LoadingScreen object that is kept across loads. SetUp registers small
 * scenes as resources so that they can be loaded by name, and TearDown clears that cache. The
 * tests hold Ref handles to old objects, which turn false once the object is destroyed and so
 * reveal the swap.
 */
#include "ScreenTestSupport.h"

#include "platform/core/Log.h"
#include "platform/object/Scene.h"
#include "platform/scene/SceneAsset.h"

#include <nlohmann/json.hpp>

#include <string>

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;

namespace {

// The real "Transition" scene and curtains over small stand-in game scenes made in code.
class TransitionTest : public screentest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        AddScene("CycleTest", "GameRoot");
        AddScene("LoadTarget", "Level");
    }
    void TearDown() override { engine::Resources::ClearCache(); }

    // Builds a scene with a single named root. The brace depth matters to nlohmann::json: a list
    // of name and value pairs becomes an object and the extra level an array, so "LoadTarget" and
    // "Level" give {"name": "LoadTarget", "roots": [{"name": "Level"}]}.
    static void AddScene(const char* name, const char* rootName) {
        const nlohmann::json json = {{"name", name}, {"roots", {{{"name", rootName}}}}};
        engine::Resources::Add<engine::SceneAsset>(name, engine::SceneAsset::FromJson(name, json));
    }
    // Searches afresh on each call, so after a reload it finds the new object of that name. Null
    // means that the scene is not loaded or that it has no such root.
    static GameObject* Root(const char* sceneName, const char* rootName) {
        engine::Scene* scene = SceneManager::GetSceneByName(sceneName);
        if (scene == nullptr) return nullptr;
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name() == rootName) return root;
        }
        return nullptr;
    }
    static Ref<GameObject> KeepAcrossLoads(const char* name) {
        GameObject* go = GameObject::Create(name);
        GameObject::DontDestroyOnLoad(go);
        return Ref<GameObject>(go);
    }
};

TEST_F(TransitionTest, SwapsTheGameSceneBehindTheCurtainAndUnloadsItselfAfterUncovering) {
    engine::LogCapture log;
    SceneManager::LoadScene("CycleTest");
    // The swap loads CycleTest in place of CycleTest, so scene and object names are the same
    // before and after. Only this handle tells the old root from the new one.
    const Ref<GameObject> oldRoot(Root("CycleTest", "GameRoot"));
    const Ref<GameObject> profile = KeepAcrossLoads("Profile");
    SceneManager::LoadSceneAsync("Transition", engine::LoadSceneMode::Additive);
    Frame();
    GameObject* curtainObject = Root("Transition", "Transition");
    ASSERT_NE(curtainObject, nullptr);
    const Ref<engine::Animator> curtain(curtainObject->GetComponent<engine::Animator>());
    ASSERT_TRUE(curtain);

    bool sawUncover = false;
    bool uncoverEnded = false;
    std::string stateBeforeSwap;
    float timeBeforeSwap = 0.0f;
    int frames = 0;
    // Ends when the Transition scene has unloaded itself. The limit of 300 frames turns a
    // transition that never finishes into failed checks instead of an endless loop.
    while (SceneManager::GetSceneByName("Transition") != nullptr && ++frames < 300) {
        Frame();
        // The unload can happen inside Frame(), which takes the animator with it, so its state
        // must not be read after that.
        if (!curtain) break;
        const engine::AnimatorStateInfo state = curtain->GetCurrentStateInfo();
        // Overwritten on each frame in which the old root still lives. After the loop the two
        // values therefore describe the curtain on the last frame seen before the swap, where
        // Cover must have reached a normalizedTime of 1 or more.
        if (oldRoot) {
            stateBeforeSwap = state.name;
            timeBeforeSwap = state.normalizedTime;
        }
        if (state.IsName("Uncover") && !sawUncover) {
            sawUncover = true;
            EXPECT_FALSE(oldRoot) << "the old game scene is gone before the curtain uncovers";
            EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByName("CycleTest"))
                << "the new game scene is active before the curtain uncovers";
            EXPECT_NE(Root("CycleTest", "GameRoot"), nullptr);
        }
        // Set only if a frame shows Uncover played to its end while the animator still exists. An
        // unload halfway through, say at 0.6, would leave it false and fail the check after the
        // loop.
        if (state.IsName("Uncover") && state.normalizedTime >= 1.0f) uncoverEnded = true;
        if (SceneManager::GetSceneByName("Transition") != nullptr && sawUncover && !uncoverEnded) {
            EXPECT_LT(state.normalizedTime, 1.0f);
        }
    }
    EXPECT_EQ(stateBeforeSwap, "Cover") << "the old scene goes while the curtain covers";
    EXPECT_GE(timeBeforeSwap, 1.0f) << "and only once it covers fully";
    EXPECT_TRUE(sawUncover);
    EXPECT_TRUE(uncoverEnded) << "Transition was unloaded before its uncovering ended";
    EXPECT_EQ(SceneManager::GetSceneByName("Transition"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(Root("CycleTest", "GameRoot"), nullptr);
    EXPECT_TRUE(profile) << "persistent objects survive the swap";
    // Round trip of about 0.4 s cover + 0.4 s uncover plus a few frames of hand-over.
    EXPECT_LT(frames, 70);
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0)
        << (log.Entries().empty() ? "" : log.Entries().front().text);
}

TEST_F(TransitionTest, LoadingCurtainLoadsWhileTheGameIsPaused) {
    engine::LogCapture log;
    SceneManager::LoadScene("CycleTest");
    const Ref<GameObject> oldRoot(Root("CycleTest", "GameRoot"));
    GameObject* loader = engine::Instantiate(engine::Resources::Load<engine::Prefab>("LoadingScreen"));
    ASSERT_NE(loader, nullptr);
    GameObject::DontDestroyOnLoad(loader);
    auto* loading = loader->GetComponent<Vellicor::LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loader->activeSelf());

    loading->HideLoadingScreen();  // not up: nothing happens
    EXPECT_FALSE(loader->activeSelf());

    // Time is stopped beforehand so that the check for a scale of 1 below proves that
    // ShowLoadingScreen sets it going again.
    engine::Time::SetTimeScale(0.0f);
    loading->ShowLoadingScreen("LoadTarget");
    EXPECT_TRUE(log.Contains("Show load LoadTarget"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(loader->activeSelf());

    // The old root must still be there after 20 frames and gone after 30, which places the swap in
    // frames 21 to 30 without tying the test to an exact frame.
    Frame(20);
    EXPECT_TRUE(oldRoot) << "the scene is replaced only once the curtain is fully shown";
    Frame(10);
    EXPECT_FALSE(oldRoot);
    EXPECT_NE(Root("LoadTarget", "Level"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByName("LoadTarget"));
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    loading->HideLoadingScreen();
    // Hiding is bounded in the same way: still active after 10 frames, inactive after 30.
    Frame(10);
    EXPECT_TRUE(loader->activeSelf()) << "hiding plays first";
    Frame(20);
    EXPECT_FALSE(loader->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0)
        << (log.Entries().empty() ? "" : log.Entries().front().text);
}

}  // namespace
