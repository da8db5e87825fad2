/*
 * Checks the geometry and colour an image draws with: linear, radial and sliced meshes, sizes
 * taken from a sprite, tints and group alphas, and the order in which a canvas lists its graphics.
 * The fixture places one 200×200 image at the canvas centre. The mesh tests change its settings,
 * call BuildMesh into a shared mesh, then measure that mesh by bounding box and area, so a build
 * has to follow the last setter before anything is read. The closing label test runs on its own
 * Engine, without the fixture.
 */
#include "UIScene.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <algorithm>

using namespace engine;
using engine::testing::ExpectRect;

namespace {

class ImageTest : public engine::testing::UIScene {
protected:
    void SetUp() override {
        // Comes first because it registers the UI types and adds the UI system before any canvas
        // or image is created.
        UIScene::SetUp();
        canvas = MakeCanvas("Canvas");
        // A 200×200 square whose local rect is (−100, −100)..(100, 100).
        image = MakeImage("Bar", *canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
        image->SetType(ImageType::Filled);
    }

    // Takes the component-wise minimum and maximum of the vertex positions. An empty mesh yields a
    // default Rect, as there is no vertices[0] to start from.
    Rect MeshBounds() const {
        if (mesh.vertices.empty()) return {};
        Vector2 lo = mesh.vertices[0].position, hi = lo;
        for (const UIVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return Rect(lo, hi - lo);
    }

    Canvas* canvas = nullptr;
    Image* image = nullptr;
    // Reused from build to build; the vertex counts and areas below hold only if BuildMesh
    // replaces the previous contents.
    UIMesh mesh;
};

}  // namespace

TEST_F(ImageTest, LinearFillsCoverTheirShareFromTheirOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect covered;
    };
    // A quarter of the 200 units is 50: origin 0 covers x −100..−50 and origin 1 covers 50..100.
    // Vertically, 0.1 from origin 1 is the top 20 units, y 80..100.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {-100, -100, 50, 200}},
        {FillMethod::Horizontal, 1, 0.25f, {50, -100, 50, 200}},
        {FillMethod::Vertical, 0, 0.5f, {-100, -100, 200, 100}},
        {FillMethod::Vertical, 1, 0.1f, {-100, 80, 200, 20}},
        {FillMethod::Horizontal, 0, 1.0f, {-100, -100, 200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << EnumName(c.method) << " origin " << c.origin << " amount " << c.amount);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        image->BuildMesh(mesh);
        ExpectRect(MeshBounds(), c.covered);
        // The bounds alone would also match a mesh with a gap or an overlap inside; the area rules
        // that out.
        EXPECT_NEAR(mesh.Area(), c.covered.width * c.covered.height, 1e-2f);
    }
}

TEST_F(ImageTest, RadialFillSweepsFromItsOriginAroundTheCentre) {
    image->SetFillMethod(FillMethod::Radial360);
    struct Case {
        float amount;
        float area;  // share of the square
    };
    // Area follows the amount exactly only where the sweep stops at a corner or an edge midpoint:
    // 0.125 is a triangle of 100 × 100 / 2 = 5000, an eighth of 40000. At 0.1 the 36° wedge would
    // cover about 3633, not 4000.
    const Case cases[] = {{0.0f, 0.0f}, {0.125f, 0.125f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {0.75f, 0.75f}, {1.0f, 1.0f}};
    for (const bool clockwise : {true, false}) {
        image->SetFillClockwise(clockwise);
        for (const auto& c : cases) {
            image->SetFillAmount(c.amount);
            image->BuildMesh(mesh);
            EXPECT_NEAR(mesh.Area(), c.area * 200 * 200, 0.5f) << c.amount << (clockwise ? " clockwise" : "");
        }
    }
    // A quarter from the bottom, clockwise, is the lower-left quarter (clockwise runs bottom → left).
    image->SetFillClockwise(true);
    image->SetFillOrigin(0);
    image->SetFillAmount(0.25f);
    image->BuildMesh(mesh);
    ExpectRect(MeshBounds(), {-100, -100, 100, 100});
    image->SetFillOrigin(2);  // from the top
    image->BuildMesh(mesh);
    // Clockwise from the top runs to the right, hence the upper-right quarter.
    ExpectRect(MeshBounds(), {0, 0, 100, 100});
    // The uvs belong to the position in the full square, not to the visible part: x = 0 maps to (0
    // + 100) / 200 = 0.5. A growing fill therefore uncovers the picture without shifting it.
    for (const UIVertex& v : mesh.vertices) {
        EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-5f);
        EXPECT_NEAR(v.uv.y, (v.position.y + 100) / 200, 1e-5f);
    }
}

TEST_F(ImageTest, NativeSizeAndAspectComeFromTheSprite) {
    Resources::Add<Sprite>("Icon", std::make_shared<Sprite>("Icon", Vector2(64, 32)));
    auto* stretched = MakeImage("Icon", *canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    stretched->SetNativeSize();
    EXPECT_EQ(RectTransform::Of(stretched->gameObject())->rect().size(), Vector2(1080, 1920)) << "no sprite: unchanged";

    stretched->SetSprite("Icon");
    stretched->SetNativeSize();
    const RectTransform* rt = RectTransform::Of(stretched->gameObject());
    // The stretched anchors must collapse to one point, or the parent's size would be added to the
    // sprite's 64×32.
    EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
    EXPECT_EQ(rt->rect().size(), Vector2(64, 32));

    image->SetSprite(Resources::Load<Sprite>("Icon"));
    image->SetType(ImageType::Simple);
    image->SetPreserveAspect(true);
    // The sprite is 2:1, so a width of 200 allows a height of 100; the spare 100 units are split
    // evenly by the centre pivot.
    ExpectRect(image->drawRect(), {-100, -50, 200, 100});
    RectTransform::Of(image->gameObject())->SetPivot({0.5f, 0});
    ExpectRect(image->drawRect(), {-100, 0, 200, 100});  // placed by the pivot

    LogCapture capture;
    image->SetSprite("NoSuchSprite");
    // A failed lookup clears the earlier sprite instead of keeping it.
    EXPECT_FALSE(image->sprite());
    EXPECT_TRUE(capture.Contains("no sprite named 'NoSuchSprite'"));
    image->BuildMesh(mesh);
    EXPECT_EQ(mesh.vertices.size(), 4u) << "the colour still draws";
}

TEST_F(ImageTest, SlicedKeepsItsCornersAtAnySize) {
    // A 256×96 button face with a 32-pixel band: the corners stay 32 units, the middle stretches.
    Resources::Add<Sprite>("Face", std::make_shared<Sprite>("Face", Vector2(256, 96)));
    image->SetSprite("Face");
    image->SetType(ImageType::Sliced);
    image->SetSliceBorder(32);
    struct Case {
        Vector2 size;
        float band;  // the corner's side in the rect
    };
    // Two 32-unit bands need 64 units. A width of 40 cannot hold them, so the band shrinks to 40 /
    // 2 = 20 on both axes, even though the height of 200 has room.
    const Case cases[] = {{{200, 200}, 32}, {{600, 80}, 32}, {{40, 200}, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.x << "x" << c.size.y);
        RectTransform::Of(image->gameObject())->SetSizeDelta(c.size);
        image->BuildMesh(mesh);
        // Nine pieces of four vertices. This is an ASSERT because vertices[2] is read below.
        ASSERT_EQ(mesh.vertices.size(), 36u);
        EXPECT_NEAR(mesh.Area(), c.size.x * c.size.y, 1e-2f) << "the nine pieces tile the rect";
        ExpectRect(MeshBounds(), {-c.size.x / 2, -c.size.y / 2, c.size.x, c.size.y});
        // The lower-left corner piece: its rect side is the band, its uvs the band's share of the picture.
        const UIVertex& corner = mesh.vertices[2];
        EXPECT_NEAR(corner.position.x, -c.size.x / 2 + c.band, 1e-3f);
        EXPECT_NEAR(corner.position.y, -c.size.y / 2 + c.band, 1e-3f);
        // The uvs keep the full 32-pixel band even when the rect side shrinks to 20: the corner
        // picture is scaled down, not cropped.
        EXPECT_NEAR(corner.uv.x, 32.0f / 256.0f, 1e-5f);
        EXPECT_NEAR(corner.uv.y, 32.0f / 96.0f, 1e-5f);
    }
    image->SetSliceBorder(0);
    image->BuildMesh(mesh);
    EXPECT_EQ(mesh.vertices.size(), 4u) << "no band: drawn whole";
}

TEST_F(ImageTest, DrawColourCombinesTintAndCanvasGroups) {
    image->SetColor({1, 0.5f, 1, 0.8f});
    auto* outer = canvas->gameObject().AddComponent<CanvasGroup>();
    auto* inner = image->gameObject().AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    image->SetStateTint({0.5f, 1, 1, 1});
    // Channels multiply: red 1 × 0.5, green 0.5 × 1, alpha 0.8 × 0.5 × 0.5 = 0.2.
    const Color c = image->DrawColor();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.2f);
    inner->SetIgnoreParentGroups(true);
    // The outer group's 0.5 drops out, leaving 0.8 × 0.5.
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.4f);
}

TEST_F(ImageTest, CanvasListsGraphicsInDrawOrder) {
    auto* a = MakeImage("A", *canvas);
    auto* a1 = MakeImage("A1", a->gameObject().transform());
    auto* b = MakeImage("B", *canvas);
    auto* hidden = MakeImage("Hidden", *canvas);
    hidden->gameObject().SetActive(false);
    std::vector<Graphic*> order;
    canvas->CollectGraphics(order);
    // Depth first: A1 follows its parent A and precedes A's sibling B. The image from SetUp was
    // created first, and the inactive one is left out.
    EXPECT_EQ(order, (std::vector<Graphic*>{image, a, a1, b}));
    EXPECT_EQ(ui->canvases(), (std::vector<Canvas*>{canvas}));
}

TEST(GUITest, LabelsLastOneFrame) {
    RegisterUITypes();
    Engine engine;
    engine.AddSystem<UISystem>(SystemOrder::UI);
    for (int frame = 0; frame < 3; ++frame) {
        engine.Step(1.0f / 60);
        GUI::Label({0, 0, 540, 19}, "60.00\nSegment", {14, Color(0, 1, 0, 1), TextAlignment::UpperLeft});
        // One label is added after each step, so a count of 1 in the later passes shows that Step
        // dropped the previous one.
        ASSERT_EQ(GUI::labels().size(), 1u);
    }
    EXPECT_EQ(GUI::labels()[0].text, "60.00\nSegment");
    engine.Step(1.0f / 60);
    EXPECT_TRUE(GUI::labels().empty());
}
