/*
 * Checks what Instantiate makes of a live object instead of a prefab. The fixture loads the scene
 * "Main", whose root objects serve as originals. An object built from an asset comes back with its
 * components and with inner references moved to the copy, while an object made in code keeps its
 * hierarchy, names, tag, layer and placement but loses its own components, which a warning lists.
 */
#include "SceneTestSupport.h"

#include "platform/object/Scene.h"

using namespace engine;
using scenetest::Glow;
using scenetest::Probe;

namespace {

class CloneTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, before the scene is loaded.
        SceneFixture::SetUp();
        scene = SceneManager::LoadScene("Main");
        ASSERT_NE(scene, nullptr);
    }
    // Looks at the scene's top-level objects only and returns null when none has the name, so
    // callers assert on the result before using it.
    GameObject* Root(std::string_view name) const {
        for (GameObject* r : scene->GetRootGameObjects()) {
            if (r->name() == name) return r;
        }
        return nullptr;
    }
    Scene* scene = nullptr;
};

}  // namespace

TEST_F(CloneTest, CloneOfAnAssetBuiltTemplateIsRebuiltWithItsOwnReferences) {
    GameObject* pool = Root("Pool");
    ASSERT_NE(pool, nullptr);
    GameObject* templ = Child(*pool, "CoinTemplate");
    ASSERT_NE(templ, nullptr);
    ASSERT_FALSE(templ->activeSelf());

    LogCapture capture;
    const InstantiateResult result = InstantiateChecked(*templ, {&pool->transform(), Vector3(3, 0, 0), {}, true});
    GameObject* clone = result.root;
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(clone->name(), "CoinTemplate(Clone)");
    EXPECT_EQ(clone->transform().parent(), &pool->transform());
    EXPECT_NEAR(glm::distance(clone->transform().position(), Vector3(3, 0, 0)), 0.0f, 1e-5);
    EXPECT_FALSE(clone->activeSelf());  // as the template is

    auto* probe = clone->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    // The clone is inactive like its template, so Awake has not run yet. References are already in
    // place by now, and SetActive(true) below then runs Awake once, with the target set.
    EXPECT_EQ(probe->awakeCount, 0);
    EXPECT_EQ(probe->target.Get(), clone->transform().Find("Body/Spine01"));
    // Body/Spine01 exists in both hierarchies, so a reference copied as it stood would still point
    // into the template.
    EXPECT_NE(probe->target.Get(), templ->transform().Find("Body/Spine01"));
    clone->SetActive(true);
    EXPECT_EQ(probe->awakeCount, 1);
    EXPECT_EQ(probe->targetAtAwake, clone->transform().Find("Body/Spine01"));

    // A clone of the clone is built the same way.
    GameObject* again = Instantiate(*clone);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name(), "CoinTemplate(Clone)(Clone)");
    EXPECT_EQ(again->GetComponent<Probe>()->target.Get(), again->transform().Find("Body/Spine01"));
    EXPECT_EQ(again->scene(), scene);
}

TEST_F(CloneTest, ReferencesLeavingTheClonedObjectKeepPointingAtTheOriginalSurroundings) {
    GameObject* level = Root("Level");
    GameObject* manager = Root("Manager");
    ASSERT_TRUE(level && manager);
    GameObject* clone = Instantiate(*level);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->scene(), scene);
    auto* probe = clone->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->other.Get(), Child(*clone, "Spawn"));            // inside: the clone's own
    EXPECT_EQ(probe->peer.Get(), manager->GetComponent<Probe>());    // outside: the original's
    EXPECT_EQ(Child(*clone, "Spawn")->transform().localPosition(), Vector3(0, 0, 3));
}

TEST_F(CloneTest, ObjectMadeInCodeClonesItsHierarchyAndNamesWhatItCouldNotCopy) {
    // Made gets one child of each kind: Arm with a component added in code, Hidden switched off,
    // and a coin built from a prefab.
    GameObject* made = GameObject::Create("Made");
    made->SetTag("Player");
    made->SetLayer(5);
    GameObject* arm = GameObject::Create("Arm", &made->transform());
    arm->transform().SetLocalPosition({1, 2, 3});
    arm->AddComponent<Glow>();
    GameObject* hidden = GameObject::Create("Hidden", &made->transform());
    hidden->SetActive(false);
    GameObject* coin = Instantiate(Load("Coin"), &made->transform());
    ASSERT_NE(coin, nullptr);

    // Capturing starts after the original is complete, so the single warning counted below comes
    // from the cloning.
    LogCapture capture;
    GameObject* clone = Instantiate(*made, Vector3(0, 5, 0), Quaternion(1, 0, 0, 0));
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("'Made' was made in code"));
    EXPECT_TRUE(capture.Contains("not copied: Made/Arm (Glow)"));

    EXPECT_EQ(clone->name(), "Made(Clone)");
    EXPECT_EQ(clone->tag(), "Player");
    EXPECT_EQ(clone->layer(), 5);
    EXPECT_EQ(clone->transform().position(), Vector3(0, 5, 0));
    ASSERT_EQ(clone->ChildCount(), 3);
    GameObject* armCopy = Child(*clone, "Arm");
    ASSERT_NE(armCopy, nullptr);
    EXPECT_EQ(armCopy->transform().localPosition(), Vector3(1, 2, 3));
    // Arm keeps its place in the hierarchy and its local position, but not its Glow, as the
    // warning said.
    EXPECT_EQ(armCopy->GetComponent<Glow>(), nullptr);
    EXPECT_FALSE(Child(*clone, "Hidden")->activeSelf());
    // The asset-built child is rebuilt in full, its references inside the copy.
    GameObject* coinCopy = Child(*clone, "Coin(Clone)");
    ASSERT_NE(coinCopy, nullptr);
    auto* probe = coinCopy->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->target.Get(), coinCopy->transform().Find("Body/Spine01"));
    // The copied coin is active under an active parent, so its own Probe has woken exactly once.
    EXPECT_EQ(probe->awakeCount, 1);
}
