// Field values worked out once per prefab (each key matched to its field, assets looked up ahead):
// faults are still reported on every build, a restore takes the prefab's values again, and a
// change to the type tables or the assets after a build is seen by the next one.
#include "SceneTestSupport.h"

#include "platform/scene/InstanceReset.h"

using namespace engine;
using scenetest::Probe;

namespace {

class ReadAheadFieldsTest : public scenetest::SceneFixture {
protected:
    static std::shared_ptr<Prefab> Make(const nlohmann::json& probeFields) {
        nlohmann::json probe = probeFields;
        probe["type"] = "Probe";
        return Prefab::FromJson("Tin", {{"name", "Tin"}, {"components", {probe}}, {"children", {{{"name", "Lid"}}}}});
    }
};

}  // namespace

TEST_F(ReadAheadFieldsTest, EveryBuildReportsItsFaultsAndARestoreTakesThePrefabsValues) {
    const auto prefab = Make({{"speed", 2.5}, {"label", "gold"}, {"count", "many"}, {"target", "Lid"}});
    ASSERT_NE(prefab, nullptr);
    LogCapture capture;
    const InstantiateResult a = InstantiateChecked(*prefab);
    const InstantiateResult b = InstantiateChecked(*prefab);
    ASSERT_TRUE(a.root && b.root);
    EXPECT_EQ(a.errors, 1);
    EXPECT_EQ(b.errors, 1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_TRUE(capture.Contains("Tin.Probe.count: expected an integer")) << capture.Entries()[0].text;

    auto* pa = a.root->GetComponent<Probe>();
    auto* pb = b.root->GetComponent<Probe>();
    ASSERT_TRUE(pa && pb);
    EXPECT_FLOAT_EQ(pb->speed, 2.5f);
    EXPECT_EQ(pb->label, "gold");
    EXPECT_EQ(pa->target.Get(), a.root->transform().Find("Lid"));
    EXPECT_EQ(pb->target.Get(), b.root->transform().Find("Lid"));

    pa->label = "lead";
    pa->speed = 9.0f;
    // A restored instance takes the stored values again; its reference stays its own.
    a.root->SetActive(false);
    ASSERT_TRUE(InstanceReset::Restore(*a.root));
    EXPECT_EQ(pa->label, "gold");
    EXPECT_FLOAT_EQ(pa->speed, 2.5f);
    EXPECT_EQ(pa->target.Get(), a.root->transform().Find("Lid"));
}

TEST_F(ReadAheadFieldsTest, AssetsAndTypeTablesChangedAfterABuildAreSeenByTheNext) {
    const auto prefab = Make({{"clip", "Jingle"}, {"speed", 3.0}});
    ASSERT_NE(prefab, nullptr);
    GameObject* first = Instantiate(*prefab);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetComponent<Probe>()->clip, nullptr);
    EXPECT_EQ(first->GetComponent<Probe>()->clip->id, "Jingle");

    // The name now loads another asset.
    auto replaced = std::make_shared<scenetest::TestClip>(scenetest::TestClip{"Jingle2"});
    Resources::Add<scenetest::TestClip>("Jingle", replaced);
    GameObject* second = Instantiate(*prefab);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<Probe>()->clip, replaced);

    // Registered again without "speed": the stored value must not be written through the old table.
    TypeRegistry::Instance().Register<Probe>().Field("clip", &Probe::clip);
    LogCapture capture;
    const InstantiateResult third = InstantiateChecked(*prefab);
    ASSERT_NE(third.root, nullptr);
    EXPECT_EQ(third.errors, 1);
    EXPECT_TRUE(capture.Contains("Probe has no field 'speed'")) << capture.Entries()[0].text;
    EXPECT_FLOAT_EQ(third.root->GetComponent<Probe>()->speed, 1.0f);
    EXPECT_EQ(third.root->GetComponent<Probe>()->clip, replaced);
    scenetest::RegisterTestTypes();
}
