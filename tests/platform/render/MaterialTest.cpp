/*
 * Checks how mesh and sprite renderers share a Material and when one stops drawing with the shared
 * asset. Reads fall through to the asset until a write changes a value; a first colour change
 * gives a tint that renderers with the same asset and colour share, and a further write gives a
 * renderer its own copy. Assigning a shared material drops whatever the renderer had of its own.
 * The later tests cover the default materials, JSON assets loaded through Resources, and component
 * fields read through TypeRegistry.
 */
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Render.h"
#include "platform/render/detail/MaterialTints.h"

using namespace engine;

namespace {

// Starts each test with two renderers on one blue material, so a write through one can be checked
// against both the other renderer and the asset.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        shared = std::make_shared<Material>("Aura", "Unlit");
        shared->SetColor({0, 0, 1, 1});
        shared->SetFloat("_Fade", 0.75f);
        a = GameObject::Create("A")->AddComponent<MeshRenderer>();
        b = GameObject::Create("B")->AddComponent<MeshRenderer>();
        a->SetSharedMaterial(shared);
        b->SetSharedMaterial(shared);
    }

    // Constructed before SetUp runs, so the engine exists by the time game objects are made, and
    // destroyed after the members below it.
    Engine engine;
    std::shared_ptr<Material> shared;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

}  // namespace

TEST_F(MaterialTest, WritesCopyTheSharedMaterialOnceAndTouchOnlyThatRenderer) {
    EXPECT_FLOAT_EQ(a->GetFloat("_Fade"), 0.75f);
    EXPECT_FALSE(a->hasMaterialInstance()) << "reading must not copy";

    a->SetFloat("_Fade", 0.0f);
    ASSERT_TRUE(a->hasMaterialInstance());
    // The address is kept because equal values would not show whether the colour write made a
    // second copy.
    Material* instance = &a->material();
    a->SetColor({1, 0, 0, 1});
    EXPECT_EQ(&a->material(), instance) << "one copy per renderer";
    EXPECT_EQ(instance->shader(), "Unlit");

    EXPECT_FLOAT_EQ(a->GetFloat("_Fade"), 0.0f);
    EXPECT_EQ(a->color(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(b->GetFloat("_Fade"), 0.75f);
    EXPECT_EQ(b->color(), Color(0, 0, 1, 1));
    EXPECT_FALSE(b->hasMaterialInstance());
    EXPECT_FLOAT_EQ(shared->GetFloat("_Fade"), 0.75f);

    // Editing the asset itself reaches every renderer still on it.
    shared->SetColor({0, 1, 0, 1});
    EXPECT_EQ(b->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(a->color(), Color(1, 0, 0, 1));

    // Assigning the material it already came from still discards the copy: the red and the zero
    // fade are gone, and the asset's new green shows through.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->hasMaterialInstance());
    EXPECT_EQ(a->color(), Color(0, 1, 0, 1));
}

TEST_F(MaterialTest, AColourAloneIsSharedByRenderersOfTheSameMaterialAndColourUntilOneChangesAgain) {
    a->SetColor({1, 0, 0, 1});
    b->SetColor({1, 0, 0, 1});
    // Compares addresses, not values: both renderers must draw with one and the same tinted
    // material, while the asset itself stays blue.
    EXPECT_EQ(&a->drawMaterial(), &b->drawMaterial());
    EXPECT_EQ(a->drawMaterial().shader(), "Unlit");
    EXPECT_FLOAT_EQ(a->GetFloat("_Fade"), 0.75f);
    EXPECT_EQ(shared->color(), Color(0, 0, 1, 1));

    // A second change, or any other write, is the renderer's own.
    a->SetColor({0, 1, 0, 1});
    b->SetFloat("_Fade", 0.25f);
    EXPECT_EQ(a->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(b->color(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(b->GetFloat("_Fade"), 0.25f);
    EXPECT_FLOAT_EQ(a->GetFloat("_Fade"), 0.75f);
    EXPECT_NE(&a->drawMaterial(), &b->drawMaterial());

    // A tint keeps the asset as it was; a renderer tinted after the asset changed sees the change.
    auto* c = GameObject::Create("C")->AddComponent<MeshRenderer>();
    auto* d = GameObject::Create("D")->AddComponent<MeshRenderer>();
    c->SetSharedMaterial(shared);
    d->SetSharedMaterial(shared);
    // c takes its tint while the fade is 0.75. The asset then changes, so d, though given the same
    // colour, must get a newer tint with 0.5 instead of c's.
    c->SetColor({1, 1, 0, 1});
    shared->SetFloat("_Fade", 0.5f);
    d->SetColor({1, 1, 0, 1});
    EXPECT_FLOAT_EQ(c->GetFloat("_Fade"), 0.75f);
    EXPECT_FLOAT_EQ(d->GetFloat("_Fade"), 0.5f);
}

TEST_F(MaterialTest, ATintIsNeverTakenFromAnEarlierMaterialThatHadTheSameAddress) {
    // Built apart from their control block, so a freed material's memory is free to be reused.
    auto* r = GameObject::Create("R")->AddComponent<MeshRenderer>();
    std::shared_ptr<const Material> kept;
    for (const char* shader : {"Unlit", "Lit", "Toon", "Unlit"}) {
        // With make_shared the object and its control block are one allocation, which a remaining
        // weak reference would keep from being freed.
        std::shared_ptr<Material> base(new Material("Reused", shader));
        r->SetSharedMaterial(base);
        r->SetColor({0.5f, 0.5f, 0.5f, 1});
        EXPECT_EQ(r->drawMaterial().shader(), shader);
        EXPECT_EQ(r->color(), Color(0.5f, 0.5f, 0.5f, 1));
        // Holds the first round's tint past its base material, to show at the end that later
        // rounds with the same colour did not alter it.
        if (kept == nullptr) kept = detail::MaterialTints::Get(base, {0.5f, 0.5f, 0.5f, 1});
        // Drops the renderer's reference before the next material is allocated. Otherwise the old
        // one would still be alive at that moment and its address could not come round again.
        r->SetSharedMaterial(nullptr);
    }
    EXPECT_EQ(kept->shader(), "Unlit");
}

TEST_F(MaterialTest, WritingTheCurrentValueMakesNoCopy) {
    // Both values are what SetUp put into the shared material, so the writes change nothing and b
    // stays on the asset.
    b->SetColor({0, 0, 1, 1});
    b->SetFloat("_Fade", 0.75f);
    EXPECT_FALSE(b->hasMaterialInstance());
}

TEST_F(MaterialTest, RenderersWithoutMaterialUseTheDefaultOfTheirKind) {
    auto* mesh = GameObject::Create("M")->AddComponent<MeshRenderer>();
    auto* sprite = GameObject::Create("S")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(mesh->sharedMaterial(), Material::DefaultLit());
    EXPECT_EQ(sprite->sharedMaterial(), Material::DefaultSprite());
    EXPECT_TRUE(sprite->drawMaterial().transparent());
    // The mesh was given no material, so this write starts from the default; the default must stay
    // white for other renderers.
    mesh->SetColor({1, 0, 0, 1});
    EXPECT_EQ(Material::DefaultLit()->color(), Color::White()) << "the default is shared by everyone";
}

TEST_F(MaterialTest, LoadsMaterialAssetsByNameAndReportsBadFields) {
    engine::testing::TempAssets assets;
    assets.Write("materials/Glow.json",
                 R"({"shader": "Bend", "color": "#ff8000", "transparent": true, "floats": {"_Fade": 0.5, "_Rim": 2}})");
    // Both fields have the wrong JSON type: a number for the shader, a string for the float. The
    // shader ends up as "Lit" and _Fade stays unset.
    assets.Write("materials/Broken.json", R"({"shader": 3, "floats": {"_Fade": "half"}})");

    const auto glow = Resources::Load<Material>("Glow");
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->name(), "Glow");
    EXPECT_EQ(glow->shader(), "Bend");
    EXPECT_TRUE(glow->transparent());
    // The green byte 80 in hex is 128, so the channel is 128 / 255, about 0.502 and not exactly
    // 0.5.
    EXPECT_NEAR(glow->color().g, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(glow->GetFloat("_Fade"), 0.5f);
    EXPECT_FLOAT_EQ(glow->GetFloat("_Rim"), 2.0f);
    EXPECT_EQ(Resources::Load<Material>("Glow"), glow) << "cached: one shared asset";

    LogCapture capture;
    const auto broken = Resources::Load<Material>("Broken");
    ASSERT_TRUE(broken) << "bad fields are skipped, not fatal";
    EXPECT_EQ(broken->shader(), "Lit");
    EXPECT_FALSE(broken->HasFloat("_Fade"));
    EXPECT_TRUE(capture.Contains("materials/Broken.json")) << capture.Entries().size();
    // The log entry has to give the path to the nested field as well as the asset, so an author
    // can find the bad value.
    EXPECT_TRUE(capture.Contains("floats._Fade"));
    EXPECT_FALSE(Resources::Load<Material>("Missing"));
}

TEST_F(MaterialTest, PrefabFieldsSetPrimitiveMaterialAndColour) {
    engine::testing::TempAssets assets;
    assets.Write("materials/Road.json", R"({"color": [0.2, 0.2, 0.2]})");
    auto* r = GameObject::Create("Road")->AddComponent<MeshRenderer>();
    FieldContext ctx("prefabs/Road.json");
    const int errors = TypeRegistry::ReadFields(
        *r, Json::parse(R"({"mesh": "Cylinder", "material": "Road", "castShadows": false})"), ctx, "Road.MeshRenderer");
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(r->primitive(), PrimitiveType::Cylinder);
    EXPECT_EQ(r->mesh(), Mesh::Primitive(PrimitiveType::Cylinder));
    EXPECT_EQ(r->sharedMaterial()->name(), "Road");
    EXPECT_FALSE(r->castShadows());
    // A material named in a prefab is assigned as the shared one, so reading it makes no copy.
    EXPECT_FALSE(r->hasMaterialInstance());

    TypeRegistry::ReadFields(*r, Json::parse(R"({"color": "#00ff00"})"), ctx, "Road.MeshRenderer");
    EXPECT_TRUE(r->hasMaterialInstance()) << "a colour set on one renderer is its own";
    EXPECT_EQ(r->color(), Color(0, 1, 0, 1));
    // The asset loaded again by name keeps its red of 0.2: the green went to the renderer alone.
    EXPECT_FLOAT_EQ(Resources::Load<Material>("Road")->color().r, 0.2f);
}
