/*
 * Checks how anchors, pivots, offsets and transforms turn into rects in canvas units, how points
 * map back into turned or scaled elements, and how the canvas scale follows the screen. In the
 * expected values, an element's size is the parent span between its anchors plus the layout size,
 * and its pivot lies at the matching fraction of that span plus the position. The canvas measures
 * the screen size divided by the scale factor, so units equal pixels only at scale 1.
 */
#include "UIScene.h"

using namespace engine;
using engine::testing::ExpectRect;
using engine::testing::Layout;

namespace {

class LayoutTest : public engine::testing::UIScene {};

}  // namespace

// Reference 1080×1920 on a 1080×1920 screen: canvas units are pixels.
TEST_F(LayoutTest, AnchorsPivotsAndOffsetsPlaceTheRect) {
    struct Case {
        const char* name;
        Layout layout;
        Rect expected;
    };
    // With margins, the size is 1080 − 40 by 1920 − 100, or 1040×1820. The pivot is at (540, 960 −
    // 10), so the lower-left corner is (540 − 520, 950 − 910) = (20, 40).
    const Case cases[] = {
        {"stretched", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 1080, 1920}},
        {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -10}, {-40, -100}}, {20, 40, 1040, 1820}},
        {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}}, {0, 1770, 1080, 150}},
        {"upper-right corner", {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}}, {860, 1790, 200, 100}},
        {"lower-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}}, {10, 10, 50, 50}},
        {"centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200}}, {390, 860, 300, 200}},
        {"centre, pivot at its corner", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}}, {540, 960, 100, 100}},
        {"left half", {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}}, {0, 0, 540, 1920}},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = RectTransform::Of(*MakeElement(c.name, *canvas, c.layout));
        ExpectRect(rt->canvasRect(), c.expected);
        EXPECT_EQ(rt->rect().size(), c.expected.size());
        EXPECT_EQ(rt->canvas(), canvas);
    }
}

TEST_F(LayoutTest, NestedRectsComposeThroughTheirParents) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeElement("Panel", *canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    GameObject* inset = MakeElement("Inset", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    GameObject* badge = MakeElement("Badge", inset, {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50}});
    GameObject* plain = GameObject::Create("Plain", &inset->transform());  // no RectTransform
    plain->transform().SetLocalPosition({5, 5, 0});
    // There is no parent rect to stretch over, so the size is 10×10 alone. Plain sits at Inset's
    // pivot (540, 960) plus (5, 5); centred there, the dot starts at (540, 960).
    GameObject* dot = MakeElement("Dot", plain, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10}});

    struct Case {
        GameObject* object;
        Rect expected;
    };
    // Badge hangs from Inset's upper-left corner (350, 1150): the offset moves its own top-left to
    // (360, 1140), and its height of 50 puts the lower edge at 1090.
    const Case cases[] = {{panel, {340, 760, 400, 400}},
                          {inset, {350, 770, 380, 380}},
                          {badge, {360, 1090, 50, 50}},
                          {dot, {540, 960, 10, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object->name());
        ExpectRect(RectTransform::Of(*c.object)->canvasRect(), c.expected);
    }

    // Transforms act about the pivot and carry the children: a punch scale, a slide-in offset.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    // Halved about the panel's pivot (540, 960), the 380 units become 190 and start at 540 − 95 =
    // 445.
    ExpectRect(RectTransform::Of(*inset)->canvasRect(), {445, 865, 190, 190});
    // Back to full size first, so that the slide below is the sole change: Badge moves from x 360
    // to 1560.
    panel->transform().SetLocalScale({1, 1, 1});
    panel->transform().SetLocalPosition({1200, 0, 0});
    ExpectRect(RectTransform::Of(*badge)->canvasRect(), {1560, 1090, 50, 50});
}

TEST_F(LayoutTest, ANewScreenSizeMovesAnchoredElementsWithTheEdges) {
    Canvas* canvas = MakeCanvas("Canvas");
    // Match 0 follows the width alone, which fixes the canvas at 1080 units wide and lets its
    // height vary.
    canvas->SetMatchWidthOrHeight(0);
    auto* corner = RectTransform::Of(*MakeElement("Pause", *canvas, {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}}));
    ui->SetScreenSize({720, 1600});  // 9:20, narrower than the reference
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3.0f, 1e-5f);
    // The scale is 720 / 1080, so the canvas is 1600 / (2/3) = 2400 high; the corner's lower edge
    // is 2400 − 30 − 100 = 2270.
    ExpectRect(corner->canvasRect(), {860, 2270, 200, 100});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-20, -30)) << "the authored offset stays";
}

TEST_F(LayoutTest, TurnedElementsMapPointsThroughTheirRotation) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* card = RectTransform::Of(
        *MakeElement("Card", *canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}}));
    card->transform().SetLocalEulerAngles({0, 0, 90});
    // A quarter turn swaps the sides: 100 wide and 400 high around (540, 960).
    ExpectRect(card->canvasRect(), {490, 760, 100, 400});
    // 140 above the centre is inside only because of the turn, since the unturned card reaches 50.
    // The next point, 160 to the right, is the reverse case.
    EXPECT_TRUE(card->ContainsCanvasPoint({540, 1100}));
    EXPECT_FALSE(card->ContainsCanvasPoint({700, 960}));

    card->transform().SetLocalEulerAngles({0, 90, 0});  // a card flip, edge-on
    // Edge-on, the card has no width on the canvas, so even its centre is a miss.
    EXPECT_FALSE(card->ContainsCanvasPoint({540, 960}));
    card->transform().SetLocalEulerAngles({0, 60, 0});
    // The half width of 200 becomes 200 × cos 60° = 100, so 90 is inside and 110 outside.
    EXPECT_TRUE(card->ContainsCanvasPoint({540 + 90, 960})) << "half as wide seen at 60°";
    EXPECT_FALSE(card->ContainsCanvasPoint({540 + 110, 960}));

    card->transform().SetLocalEulerAngles({0, 0, 0});
    card->transform().SetLocalScale({0, 0, 1});  // a pop-in from nothing
    // A zero scale cannot be undone to find a local point; the query has to answer with a miss.
    EXPECT_FALSE(card->ContainsCanvasPoint({540, 960}));
}

TEST_F(LayoutTest, CanvasScaleFollowsTheScreen) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
        Vector2 size;
        ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
    };
    constexpr auto kExpand = ScreenMatchMode::Expand;
    // A match of 0.5 gives the geometric mean of both ratios: √(1.4222 × 1.0667) = 1.2317, not the
    // average 1.2444. Expand takes the smaller ratio: for 1600×900 that is 900 / 1920 = 0.46875,
    // and the width grows to 3413.33. An empty screen keeps scale 1, so there is no division by
    // zero.
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f, {1080, 1920}},
        {{540, 960}, 0.5f, 0.5f, {1080, 1920}},
        {{1536, 2048}, 0.0f, 1.4222222f, {1080, 1440}},  // 3:4, width matched
        {{1536, 2048}, 1.0f, 1.0666667f, {1440, 1920}},  // 3:4, height matched
        {{1536, 2048}, 0.5f, 1.2316806f, {1247.0766f, 1662.7688f}},
        {{720, 1600}, 0.0f, 0.6666667f, {1080, 2400}},  // narrower than 9:16
        {{720, 1600}, 1.0f, 0.8333333f, {864, 1920}},
        {{0, 0}, 0.5f, 1.0f, {0, 0}},  // a minimised window
        // Expanding, the whole reference layout fits and the canvas grows the other way.
        {{540, 960}, 0.5f, 0.5f, {1080, 1920}, kExpand},
        {{1536, 2048}, 0.5f, 1.0666667f, {1440, 1920}, kExpand},  // 3:4
        {{720, 1600}, 0.5f, 0.6666667f, {1080, 2400}, kExpand},   // 9:20
        {{1600, 900}, 0.5f, 0.46875f, {3413.3333f, 1920}, kExpand},  // a wide desktop window
        {{0, 0}, 0.5f, 1.0f, {0, 0}, kExpand},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match
                                          << (c.mode == kExpand ? " expanding" : ""));
        // One canvas serves all the rows, so screen, match and mode are set anew for each and
        // nothing carries over.
        ui->SetScreenSize(c.screen);
        canvas->SetMatchWidthOrHeight(c.match);
        canvas->SetScreenMatchMode(c.mode);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->size().x, c.size.x, 1e-2f);
        EXPECT_NEAR(canvas->size().y, c.size.y, 1e-2f);
    }
    ui->SetScreenSize({540, 960});
    // At scale 0.5, (270, 480) / 0.5 = (540, 960).
    EXPECT_EQ(canvas->ScreenToCanvas({270, 480}), Vector2(540, 960));
}

TEST_F(LayoutTest, ScreenSizeComesFromTheInputModuleUnlessFixed) {
    // SetUp fixed the size at 1080×1920; without that override the input module decides.
    ui->ClearScreenSizeOverride();
    EXPECT_EQ(ui->screenSize(), Vector2(540, 960)) << "the input module's default screen";
    std::vector<Vector2> seen;
    Connection c = ui->screenSizeChanged().Connect([&](Vector2 s) { seen.push_back(s); });
    Frame();
    ui->SetScreenSize({720, 1280});
    Frame();
    Frame();
    // Three frames and a single change of size give one entry: an unchanged size is not announced
    // again.
    EXPECT_EQ(seen, (std::vector<Vector2>{{720, 1280}}));
}
