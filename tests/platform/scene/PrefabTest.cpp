/*
 * Builds objects from prefab JSON and checks the result against what the files say. A test loads a
 * prefab, instantiates it, then looks up children by path and compares their fields, references
 * and log messages. Faults are counted in two places, loadErrors() on the prefab and errors on the
 * InstantiateResult, so a full count adds both. Bad content costs only the part it touches, unless
 * the file yields no prefab at all.
 */
#include "SceneTestSupport.h"

using namespace engine;
using scenetest::Glow;
using scenetest::Probe;

namespace {

// Adds nothing to the shared fixture; it gives the tests below their suite name, which TEST_F
// takes from the class.
class PrefabTest : public scenetest::SceneFixture {};

}  // namespace

TEST_F(PrefabTest, BuildsObjectsWithFieldsAndReferencesSetBeforeAwake) {
    LogCapture capture;
    const auto prefab = Load("Coin");
    ASSERT_NE(prefab, nullptr);
    // InstantiateChecked hands back the error count along with the root, where Instantiate gives
    // just the object.
    const InstantiateResult result = InstantiateChecked(*prefab);
    ASSERT_NE(result.root, nullptr);
    EXPECT_EQ(result.errors + prefab->loadErrors(), 0);
    // GoogleTest evaluates the streamed text only when the check fails, and a failure here means
    // at least one entry exists, so indexing the first is fine on an empty log.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0) << capture.Entries()[0].text;

    GameObject& coin = *result.root;
    GameObject* body = Child(coin, "Body");
    GameObject* spine = Child(coin, "Body/Spine01");
    GameObject* shadow = Child(coin, "Shadow");
    ASSERT_TRUE(body && spine && shadow);
    EXPECT_EQ(coin.name(), "Coin(Clone)");
    EXPECT_EQ(coin.tag(), "Player");
    EXPECT_EQ(coin.layer(), LayerMask::NameToLayer("UI"));
    EXPECT_TRUE(coin.activeInHierarchy());
    EXPECT_NEAR(coin.transform().eulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(body->transform().localPosition(), Vector3(0, 0, 2));
    EXPECT_EQ(body->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(shadow->activeSelf());
    ASSERT_NE(shadow->GetComponent<Glow>(), nullptr);
    EXPECT_FALSE(shadow->GetComponent<Glow>()->enabled());

    auto* probe = coin.GetComponent<Probe>();
    auto* spineProbe = spine->GetComponent<Probe>();
    ASSERT_TRUE(probe && spineProbe);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->count, 3);
    EXPECT_EQ(probe->label, "gold");
    // References are written as paths in the JSON and arrive as a transform, an object or a
    // component, depending on the field's type.
    EXPECT_EQ(probe->target.Get(), &spine->transform());
    EXPECT_EQ(probe->other.Get(), body);
    EXPECT_EQ(probe->peer.Get(), spineProbe);
    ASSERT_NE(probe->clip, nullptr);
    EXPECT_EQ(probe->clip->id, "Jingle");
    EXPECT_EQ(spineProbe->peer.Get(), probe);  // "" is the root of the instance
    EXPECT_EQ(spineProbe->other.Get(), &coin);

    EXPECT_EQ(probe->awakeCount, 1);
    // The AtAwake members hold what the Probe saw while Awake ran. Checking the final fields alone
    // would not show whether they were set before Awake or after it.
    EXPECT_EQ(probe->targetAtAwake, &spine->transform());
    EXPECT_EQ(probe->otherAtAwake, body);
    EXPECT_FLOAT_EQ(probe->speedAtAwake, 2.5f);
    EXPECT_EQ(spineProbe->awakeCount, 1);
}

TEST_F(PrefabTest, EachCloneReferencesItsOwnObjectsAndIsPlacedAsAsked) {
    const auto prefab = Load("Coin");
    ASSERT_NE(prefab, nullptr);
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetPosition({10, 0, 0});
    // No position is given, so the prefab's (0, 1, 0) is taken as local and the object lands
    // beside the holder at x = 10.
    GameObject* a = Instantiate(*prefab, &holder->transform());
    GameObject* b = Instantiate(prefab, Vector3(0, 0, 7), EulerDegrees({0, 0, 0}), &holder->transform());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->transform().parent(), &holder->transform());
    EXPECT_EQ(a->transform().localPosition(), Vector3(0, 1, 0));  // the prefab's own values, local
    // The position passed in is a world one: under a holder at x = 10 the object still stands at
    // (0, 0, 7), so its local x is -10.
    EXPECT_NEAR(glm::distance(b->transform().position(), Vector3(0, 0, 7)), 0.0f, 1e-5);
    // Both instances come from one prefab, so each target must be found under its own root, not
    // under the other's.
    EXPECT_EQ(a->GetComponent<Probe>()->target.Get(), a->transform().Find("Body/Spine01"));
    EXPECT_EQ(b->GetComponent<Probe>()->target.Get(), b->transform().Find("Body/Spine01"));

    // A prefab field holds an asset that can be instantiated in turn.
    GameObject* spawner = Instantiate(Load("Spawner"));
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(spawner->GetComponent<Probe>()->spawn, nullptr);
    GameObject* spawned = Instantiate(spawner->GetComponent<Probe>()->spawn);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->name(), "Coin(Clone)");

    LogCapture capture;
    // A null prefab is reported and gives a null object, so the caller has to check the result.
    EXPECT_EQ(Instantiate(std::shared_ptr<Prefab>()), nullptr);
    EXPECT_TRUE(capture.Contains("Instantiate: the prefab is missing"));
}

TEST_F(PrefabTest, NestedPrefabsTakeTheirOverridesAndResolvePathsInTheFileThatWroteThem) {
    LogCapture capture;
    GameObject* street = Instantiate(Load("Street"));
    ASSERT_NE(street, nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0) << capture.Entries()[0].text;
    // Street holds Sign and three instances of the lamp prefab: Lamp as it is, Lamp2 with
    // overrides, and OffLamp switched off.
    GameObject* sign = Child(*street, "Sign");
    GameObject* lamp = Child(*street, "Lamp");
    GameObject* lamp2 = Child(*street, "Lamp2");
    GameObject* off = Child(*street, "OffLamp");
    ASSERT_TRUE(sign && lamp && lamp2 && off);

    // An instance without overrides is the prefab, its paths starting at the instance.
    GameObject* bulb = Child(*lamp, "Bulb");
    ASSERT_NE(bulb, nullptr);
    EXPECT_EQ(lamp->GetComponent<Probe>()->target.Get(), &bulb->transform());
    EXPECT_FLOAT_EQ(bulb->GetComponent<Glow>()->intensity, 1.0f);
    EXPECT_EQ(bulb->GetComponent<Glow>()->source.Get(), lamp);

    // The overridden instance: placement, tag, a renamed child with patched fields whose paths start
    // at Street, an added component, added children.
    EXPECT_EQ(lamp2->transform().localPosition(), Vector3(4, 0, 0));
    EXPECT_EQ(lamp2->tag(), "Player");
    // The rename replaces the old name in the built object, so a lookup by "Bulb" finds nothing
    // under Lamp2.
    EXPECT_EQ(Child(*lamp2, "Bulb"), nullptr);
    GameObject* bigBulb = Child(*lamp2, "BigBulb");
    ASSERT_NE(bigBulb, nullptr);
    EXPECT_EQ(lamp2->GetComponent<Probe>()->target.Get(), &bigBulb->transform());  // Lamp.json still says "Bulb"
    ASSERT_EQ(bigBulb->components().size(), 3u);  // Transform, one Glow (patched, not added), the build record
    EXPECT_FLOAT_EQ(bigBulb->GetComponent<Glow>()->intensity, 2.0f);
    // In the plain lamp this source is the lamp itself. The override was written in Street, so its
    // path is followed from Street's root and reaches Sign.
    EXPECT_EQ(bigBulb->GetComponent<Glow>()->source.Get(), sign);
    EXPECT_NE(Child(*bigBulb, "Filament"), nullptr);
    ASSERT_NE(lamp2->GetComponent<Glow>(), nullptr);
    EXPECT_FLOAT_EQ(lamp2->GetComponent<Glow>()->intensity, 5.0f);
    EXPECT_EQ(lamp2->GetComponent<Glow>()->source.Get(), sign);
    GameObject* moth = Child(*lamp2, "Moth");
    ASSERT_NE(moth, nullptr);
    // Moth was added by Street, and its reference reaches the renamed bulb.
    EXPECT_EQ(moth->GetComponent<Probe>()->other.Get(), bigBulb);

    EXPECT_FALSE(off->activeSelf());
    // An inactive instance is still built in full, but its Awake does not run.
    EXPECT_EQ(off->GetComponent<Probe>()->awakeCount, 0);

    // Overrides stay with the instance: the nested prefab itself is unchanged.
    GameObject* plain = Instantiate(Load("Lamp"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(Child(*plain, "Bulb"), nullptr);
    // Lamp2's bulb was patched to 2, yet a lamp built afterwards has 1 again, so the patch did not
    // leak into the shared prefab.
    EXPECT_FLOAT_EQ(Child(*plain, "Bulb")->GetComponent<Glow>()->intensity, 1.0f);
}

TEST_F(PrefabTest, PrefabCycleIsReportedAndBrokenWithAnEmptyStandIn) {
    LogCapture capture;
    const auto prefab = Load("CycleA");
    ASSERT_NE(prefab, nullptr);
    // The cycle is found while loading, before anything is instantiated, and is reported once
    // although each prefab names the other.
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("prefabs/CycleB.json: CycleB/CycleA: prefab cycle CycleA -> CycleB -> CycleA"))
        << capture.Entries()[0].text;
    GameObject* a = Instantiate(*prefab);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(Child(*a, "Keep"), nullptr);
    GameObject* standIn = Child(*a, "CycleB/CycleA");
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->ChildCount(), 0);
    EXPECT_EQ(standIn->transform().localPosition(), Vector3(1, 0, 0));
}

TEST_F(PrefabTest, BadAssetsNameTheFileAndFieldAndStillBuildEverythingElse) {
    struct Case {
        const char* prefab;
        const char* expected;
        int errors;             // -1: the file gives no prefab at all
        const char* probePath;  // the Probe whose other fields must still be set ("" root)
    };
    // The error count is the total for the file, not for the row. BadNode has three faults, so it
    // takes three rows, each expecting 3 errors and checking a different message.
    const Case cases[] = {
        {"BadNumber", "prefabs/BadNumber.json: BadNumber/Body.Probe.speed: expected a number, got \"fast\"", 1, "Body"},
        {"BadType", "prefabs/BadType.json: BadType.components[0]: unknown component type 'Prob'; did you mean 'Probe'?",
         1, ""},
        {"BadField", "prefabs/BadField.json: BadField.Probe.sped: Probe has no field 'sped'", 1, ""},
        {"BadRef", "prefabs/BadRef.json: BadRef.Probe.target: no object at path 'Body/Spine01'", 1, ""},
        {"BadAsset", "prefabs/BadAsset.json: BadAsset.Probe.clip: no TestClip asset named 'NoSuchClip'", 1, ""},
        {"BadNested", "prefabs/BadNested.json: BadNested/Ghost: no prefab named 'NoSuchPrefab'", 1, ""},
        {"BadOverride", "prefabs/BadOverride.json: BadOverride/Lamp.overrides[\"Bulb/Nope\"]: no object 'Bulb/Nope'", 2,
         ""},
        {"BadOverride", "BadOverride/Lamp/Bulb.Probe: 'Bulb' has no Probe component to override", 2, ""},
        {"BadNode", "prefabs/BadNode.json: BadNode/Body.position: expected 3 numbers", 3, ""},
        {"BadNode", "prefabs/BadNode.json: BadNode/Body.colour: unknown key 'colour'", 3, ""},
        {"BadNode", "prefabs/BadNode.json: BadNode: expected an object node", 3, ""},
        {"BadLayer", "prefabs/BadLayer.json: BadLayer.layer: layer 'NoSuchLayer' is not defined", 2, ""},
        {"BadLayer", "prefabs/BadLayer.json: BadLayer.tag: tag 'NoSuchTag' is not defined", 2, ""},
        {"Malformed", "Json: 'prefabs/Malformed.json' is not valid JSON at line 2", -1, nullptr},
        {"NotAnObject", "prefabs/NotAnObject.json: a prefab is one JSON object", -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Several rows share a file, so the cache is emptied to have it loaded again and its load
        // errors logged into this row's capture. That also drops the Jingle clip, which is why it
        // is added back before loading.
        Resources::ClearCache();
        Resources::Add<scenetest::TestClip>("Jingle", std::make_shared<scenetest::TestClip>());
        LogCapture capture;
        const auto prefab = Load(c.prefab);
        if (c.errors < 0) {
            EXPECT_EQ(prefab, nullptr);
            EXPECT_EQ(Instantiate(prefab), nullptr);
            EXPECT_TRUE(capture.Contains(c.expected)) << capture.Entries()[0].text;
            // There is no prefab to build from, so the checks below, which dereference it, are
            // skipped.
            continue;
        }
        ASSERT_NE(prefab, nullptr);
        const InstantiateResult result = InstantiateChecked(*prefab);
        ASSERT_NE(result.root, nullptr);
        // Some faults show up on loading and others on building, so the sum is compared. The next
        // check ties the same number to the log, so an error that is counted but not logged, or
        // logged but not counted, fails.
        EXPECT_EQ(prefab->loadErrors() + result.errors, c.errors);
        EXPECT_EQ(capture.Count(LogLevel::Error), c.errors);
        EXPECT_TRUE(capture.Contains(c.expected)) << (capture.Entries().empty() ? "" : capture.Entries()[0].text);
        // Each message must name the prefab's file, even when the expected text in the row leaves
        // that part out.
        for (const auto& e : capture.Entries()) {
            EXPECT_NE(e.text.find(std::string("prefabs/") + c.prefab + ".json"), std::string::npos) << e.text;
        }
        // An empty path gives the root itself. BadNumber uses "Body" because its faulty Probe sits
        // there.
        GameObject* holder = Child(*result.root, c.probePath);
        ASSERT_NE(holder, nullptr);
        auto* probe = holder->GetComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        // The fault must not stop the Probe's other fields from being set or its Awake from
        // running.
        EXPECT_EQ(probe->count, 7);
        EXPECT_EQ(probe->awakeCount, 1);
        EXPECT_TRUE(result.root->activeInHierarchy());
    }
}

// The path and field a message names are built in place as the build walks down and back up: a
// sibling after a deep branch, and a field read after a reference, must still be named right.
TEST_F(PrefabTest, MessagesNameTheObjectAndFieldAfterDeepBranchesAndReferences) {
    // Deep leads three levels down before its sibling Late is reached, and Late's Probe has two
    // bad references and one bad number. By default nlohmann::json keeps object keys sorted, so
    // the fields are stored as other, speed, target, type and not as written here.
    const nlohmann::json json = {
        {"name", "Tree"},
        {"children",
         {{{"name", "Deep"}, {"children", {{{"name", "Deeper"}, {"children", {{{"name", "Deepest"}}}}}}}},
          {{"name", "Late"},
           {"components",
            {{{"type", "Probe"}, {"target", "Nowhere"}, {"speed", "fast"}, {"other", "Deep/Gone"}}}}}}}};
    LogCapture capture;
    // The prefab comes straight from the JSON value; its name "Tree" is what puts
    // prefabs/Tree.json in the messages.
    const auto prefab = Prefab::FromJson("Tree", json);
    ASSERT_NE(prefab, nullptr);
    const InstantiateResult result = InstantiateChecked(*prefab);
    ASSERT_NE(result.root, nullptr);
    // All three faults are counted by the build itself, one for each expected message below.
    EXPECT_EQ(result.errors, 3);
    for (const char* expected : {"prefabs/Tree.json: Tree/Late.Probe.target: no object at path 'Nowhere'",
                                 "prefabs/Tree.json: Tree/Late.Probe.speed: expected a number, got \"fast\"",
                                 "prefabs/Tree.json: Tree/Late.Probe.other: no object at path 'Deep/Gone'"}) {
        EXPECT_TRUE(capture.Contains(expected)) << expected;
    }
    EXPECT_NE(Child(*result.root, "Deep/Deeper/Deepest"), nullptr);
}
