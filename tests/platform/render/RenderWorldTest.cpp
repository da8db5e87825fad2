/*
 * Checks the render-side components and the services around them. RenderWorld keeps lists of live
 * renderers, lights, shadows and cameras, which follow components as they are enabled, disabled,
 * activated or destroyed, whether made before or after the service. The other tests cover the
 * choice of main camera, viewport projection, quality levels, shader globals, fog, level-of-detail
 * groups and building components from JSON fields. Globals, fog and quality are reached through
 * static calls, and adding a RenderWorld puts them back to their starting values.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Render.h"

#include <algorithm>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Matches by address, so it tells whether this very component is in the list.
template <class T>
bool Listed(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// RenderWorld is left out of SetUp on purpose for the tests: several need objects or settings to
// exist before the service is added.
class RenderWorldTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderTypes(); }
    Engine engine;
};

}  // namespace

TEST_F(RenderWorldTest, ListsExactlyTheLiveComponents) {
    auto* early = GameObject::Create("Early")->AddComponent<MeshRenderer>();
    auto* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Light>();
    // Its light exists before the service but is not live, so adoption has to pass it over.
    hidden->SetActive(false);

    RenderWorld& world = engine.AddSystem<RenderWorld>(SystemOrder::Render);
    EXPECT_TRUE(Listed(world.meshRenderers(), early)) << "made before the service, adopted";
    EXPECT_TRUE(world.lights().empty());

    auto* parent = GameObject::Create("Parent");
    auto* lamp = GameObject::Create("Lamp", &parent->transform());
    auto* light = lamp->AddComponent<Light>();
    auto* shadow = lamp->AddComponent<BlobShadow>();
    auto* sprite = lamp->AddComponent<SpriteRenderer>();
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    EXPECT_TRUE(Listed(world.lights(), light));
    EXPECT_TRUE(Listed(world.blobShadows(), shadow));
    EXPECT_TRUE(Listed(world.spriteRenderers(), sprite));
    EXPECT_TRUE(Listed(world.cameras(), cam));

    light->SetEnabled(false);
    EXPECT_FALSE(Listed(world.lights(), light));
    light->SetEnabled(true);
    parent->SetActive(false);
    EXPECT_FALSE(Listed(world.lights(), light)) << "an inactive parent takes it out";
    EXPECT_FALSE(Listed(world.blobShadows(), shadow));
    parent->SetActive(true);
    EXPECT_TRUE(Listed(world.lights(), light));

    // Destroying the parent takes the lamp and its components along. The lists are checked after a
    // step, and only the early renderer, which has no tie to the parent, is left.
    Object::Destroy(parent);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(world.lights().empty());
    EXPECT_TRUE(world.spriteRenderers().empty());
    EXPECT_EQ(world.meshRenderers().size(), 1u);
}

// Pooled pieces go in and out of play in any order: whatever the order, each live renderer is
// listed once and nothing else is, also for a service added after an earlier one went away.
TEST_F(RenderWorldTest, RenderersGoingInAndOutInAnyOrderStayListedOnce) {
    // Owned by the test and not by the engine, so that it can be destroyed midway while the pieces
    // live on.
    auto first = std::make_unique<RenderWorld>();
    RenderWorld* world = first.get();
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 8; ++i) {
        GameObject* piece = GameObject::Create("Piece" + std::to_string(i));
        piece->AddComponent<MeshRenderer>();
        piece->AddComponent<BlobShadow>();
        pieces.push_back(piece);
    }
    // Captures world by reference, so the same check works after world is pointed at the second
    // service. It builds the expected list from the components' own state.
    const auto expectLive = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<const MeshRenderer*> live;
        size_t active = 0;
        for (GameObject* piece : pieces) {
            // The pieces have no parent and their shadows are not disabled, so a piece's own
            // active flag is enough to count shadows. Renderers need the fuller test, as one of
            // them is disabled on its own.
            active += piece->activeSelf() ? 1 : 0;
            auto* renderer = piece->GetComponent<MeshRenderer>();
            if (renderer->isActiveAndEnabled()) live.push_back(renderer);
        }
        std::vector<const MeshRenderer*> listed(world->meshRenderers().begin(), world->meshRenderers().end());
        // List order is not part of the promise, so both sides are sorted by address. A renderer
        // listed twice would still show, as the lengths would differ.
        std::sort(live.begin(), live.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, live);
        EXPECT_EQ(world->blobShadows().size(), active);
    };
    for (const int i : {0, 7, 3, 4}) pieces[static_cast<size_t>(i)]->SetActive(false);  // first, last, middle
    expectLive("after taking four out");
    pieces[7]->SetActive(true);
    pieces[0]->SetActive(true);
    pieces[5]->SetActive(false);
    // Activating the piece afterwards must not bring this renderer back, as it is still disabled,
    // while its shadow does return. That leaves five renderers (0, 1, 2, 6, 7) but six shadows.
    pieces[5]->GetComponent<MeshRenderer>()->SetEnabled(false);  // out twice over
    pieces[5]->SetActive(true);
    expectLive("after putting some back");

    first.reset();
    // Changed while no service is there to be told. The second one must find the state as it now
    // is: renderers 0, 2, 6 and 7.
    pieces[1]->SetActive(false);
    world = &engine.AddSystem<RenderWorld>(SystemOrder::Render);
    expectLive("in a second service");
    pieces[2]->SetActive(false);
    pieces[1]->SetActive(true);
    expectLive("after moves in the second service");
}

TEST_F(RenderWorldTest, MainCameraIsTheLiveTaggedOne) {
    // Camera::main has to give the same answers with the service and without it, so the whole
    // scenario runs both ways.
    for (const bool withService : {false, true}) {
        SCOPED_TRACE(withService ? "with RenderWorld" : "scene search");
        // Clears the first round's objects; its tagged camera would otherwise still be found at
        // the start of the second.
        Engine::Current().world().UnloadAll();
        if (withService) engine.AddSystem<RenderWorld>(SystemOrder::Render);
        ASSERT_EQ(RenderWorld::Instance() != nullptr, withService);
        EXPECT_EQ(Camera::main(), nullptr);

        auto* untagged = GameObject::Create("Minimap")->AddComponent<Camera>();
        auto* rig = GameObject::Create("Rig");
        rig->SetTag("MainCamera");
        auto* disabled = rig->AddComponent<Camera>();
        disabled->SetEnabled(false);
        EXPECT_EQ(Camera::main(), nullptr) << "untagged and disabled cameras do not count";

        // A second camera on the same tagged object. The disabled one was added first, so the
        // search must go on past it instead of stopping at the first camera it meets.
        auto* mainCam = rig->AddComponent<Camera>();
        EXPECT_EQ(Camera::main(), mainCam);
        rig->SetActive(false);
        EXPECT_EQ(Camera::main(), nullptr);
        rig->SetActive(true);
        EXPECT_EQ(Camera::main(), mainCam);
        (void)untagged;
    }
}

TEST_F(RenderWorldTest, ViewportPointsFollowTheCameraPose) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->transform().SetPosition({0, 2, -10});
    // The point is straight ahead, so it falls in the middle of the view at 0.5, 0.5. The z value
    // is the distance along the view direction, here 0 - (-10) = 10.
    const Vector3 ahead = cam->WorldToViewportPoint({0, 2, 0}, 0.5625f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    const Vector3 rightUp = cam->WorldToViewportPoint({1, 3, 0}, 0.5625f);
    EXPECT_GT(rightUp.x, 0.5f) << "+x is to the right on screen";
    EXPECT_GT(rightUp.y, 0.5f);
    // The point is 10 units behind the camera, and the negative z is what tells it from one in
    // front.
    EXPECT_LT(cam->WorldToViewportPoint({0, 2, -20}, 1.0f).z, 0.0f) << "behind the camera";

    cam->transform().SetEulerAngles({0, 90, 0});  // now looks along +x
    // From (0, 2, -10), the point lies 10 units along +x, so after the turn it is again centred
    // and 10 away.
    const Vector3 side = cam->WorldToViewportPoint({10, 2, -10}, 1.0f);
    EXPECT_NEAR(side.x, 0.5f, 1e-4f);
    EXPECT_NEAR(side.z, 10.0f, 1e-3f);
}

TEST_F(RenderWorldTest, QualityLevelsStepAndSignalOnlyOnChange) {
    // Adding the service resets the quality level, so the steps below start from 2.
    engine.AddSystem<RenderWorld>(SystemOrder::Render);
    std::vector<int> seen;
    Connection c = QualitySettings::changed().Connect([&](int level) { seen.push_back(level); });
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::DecreaseLevel();
    QualitySettings::DecreaseLevel();
    QualitySettings::DecreaseLevel();  // already at the bottom
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::levelName(), "Low");
    QualitySettings::IncreaseLevel();
    // Of the three decreases only 2 to 1 and 1 to 0 changed anything; the third sent no signal.
    // The increase then added the last 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1}));

    LogCapture capture;
    // The level was 1 here. The request ends at 2 instead of being ignored, and a message is
    // logged.
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_TRUE(capture.Contains("quality level 7 does not exist"));

    // Replaces the list of level names and selects the starting one by index in the same call.
    QualitySettings::SetLevels({"Fast", "Fancy"}, 0);
    EXPECT_EQ(QualitySettings::levelCount(), 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(RenderWorldTest, GlobalsAndFogStartFreshWithEachRenderWorld) {
    // The same name is written twice, with a float global set in between, to show that the later
    // value replaces the earlier one without adding an entry.
    Shader::SetGlobalVector("_QOffset", {12, 0, 0, 0});
    Shader::SetGlobalFloat("_Time", 1.0f);
    Shader::SetGlobalVector("_QOffset", {-3, 0, 0, 0});
    EXPECT_EQ(Shader::GetGlobalVector("_QOffset"), Vector4(-3, 0, 0, 0));
    EXPECT_EQ(Shader::globalVectors().size(), 1u) << "a parameter keeps its slot";
    EXPECT_EQ(Shader::GetGlobalFloat("_Unset"), 0.0f);

    RenderSettings::SetFog(true);
    RenderSettings::SetFogStartDistance(20);
    RenderSettings::SetFogEndDistance(60);
    EXPECT_FLOAT_EQ(RenderSettings::FogAmount(10), 0.0f);
    // Fog grows linearly from start to end: (40 - 20) / (60 - 20) = 0.5. Distances before 20 are
    // held at 0 and those past 60 at 1.
    EXPECT_FLOAT_EQ(RenderSettings::FogAmount(40), 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::FogAmount(100), 1.0f);
    // Moves the level off its starting value, so the check for 2 at the end proves a reset.
    QualitySettings::DecreaseLevel();

    engine.AddSystem<RenderWorld>(SystemOrder::Render);
    EXPECT_EQ(Shader::GetGlobalVector("_QOffset"), Vector4(0, 0, 0, 0));
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}

TEST_F(RenderWorldTest, LodGroupShowsOneLevelByDistanceAndNoneWhenOff) {
    auto* go = GameObject::Create("Candy");
    auto* high = GameObject::Create("High", &go->transform())->AddComponent<MeshRenderer>();
    auto* low = GameObject::Create("Low", &go->transform())->AddComponent<SpriteRenderer>();
    auto* lod = go->AddComponent<LODGroup>();
    // Each entry pairs the farthest distance of a level with its renderers. Setting the levels
    // also tells the renderers their group and their index in it.
    lod->SetLevels({{20.0f, {Ref<Renderer>(high)}}, {80.0f, {Ref<Renderer>(low)}}});
    EXPECT_EQ(high->lodGroup(), lod);
    EXPECT_EQ(low->lodLevel(), 1);

    struct Case {
        float distance;
        bool high;
        bool low;
    };
    // A level's distance belongs to it: 20 still shows the high one and 80 the low one. Beyond the
    // last distance nothing shows.
    const Case cases[] = {
        {0, true, false}, {20, true, false}, {20.5f, false, true}, {80, false, true}, {81, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(lod->Shows(*high, c.distance), c.high) << c.distance;
        EXPECT_EQ(lod->Shows(*low, c.distance), c.low) << c.distance;
    }
    lod->SetEnabled(false);
    EXPECT_FALSE(lod->Shows(*high, 0));
    // Takes effect at once, with no engine step, and must clear the link in the renderer, which
    // outlives its group. A level of -1 means it belongs to none.
    Object::DestroyImmediate(lod);
    EXPECT_EQ(high->lodGroup(), nullptr);
    EXPECT_EQ(high->lodLevel(), -1);
}

// As a prefab is built: objects inactive, fields read, references resolved, then activated.
TEST_F(RenderWorldTest, AssetFieldsBuildComponentsByName) {
    for (const char* name : {"MeshRenderer", "SpriteRenderer", "LODGroup", "BlobShadow", "Light", "Camera"}) {
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        ASSERT_TRUE(type) << name;
        EXPECT_TRUE(type->CreateComponent()) << name;
    }
    EXPECT_FALSE(TypeRegistry::Instance().Find("Renderer")->CreateComponent())
        << "the base is not a component of its own";

    auto* root = GameObject::Create("Lamp");
    root->SetActive(false);
    GameObject::Create("High", &root->transform())->AddComponent<MeshRenderer>();
    GameObject::Create("Low", &root->transform())->AddComponent<MeshRenderer>();
    FieldContext ctx("prefabs/Lamp.json");
    // The names "High" and "Low" in the group's JSON refer to objects below this root.
    ctx.SetRoot(root);
    const auto read = [&](const char* type, const char* json) {
        Component* c = root->AddComponent(TypeRegistry::Instance().Find(type)->CreateComponent());
        return TypeRegistry::ReadFields(*c, Json::parse(json), ctx, std::string("Lamp.") + type);
    };
    int errors =
        read("Light", R"({"lightType": "Point", "color": "#ffcc00", "intensity": 1.6, "range": 8, "cullingMask": 5})");
    errors += read("LODGroup",
                   R"({"levels": [{"distance": 30, "renderers": ["High"]}, {"distance": 90, "renderers": ["Low"]}]})");
    errors += read("BlobShadow", R"({"size": 1.5, "opacity": 0.4})");
    // Renderer references are resolved here, after the fields were read, and failures add to the
    // same error count.
    errors += ctx.ResolveDeferred();
    EXPECT_EQ(errors, 0);
    root->SetActive(true);

    const auto* light = root->GetComponent<Light>();
    EXPECT_EQ(light->type(), LightType::Point);
    EXPECT_FLOAT_EQ(light->intensity(), 1.6f);
    // The mask 5 is binary 101, so bits 0 and 2 are set: layer 2 is lit and layer 1 is not.
    EXPECT_TRUE(light->Lights(2));
    EXPECT_FALSE(light->Lights(1));
    EXPECT_FLOAT_EQ(root->GetComponent<BlobShadow>()->size(), 1.5f);
    const auto* low = root->transform().Find("Low")->gameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(low->lodGroup(), root->GetComponent<LODGroup>());
    EXPECT_EQ(low->lodLevel(), 1);
}
