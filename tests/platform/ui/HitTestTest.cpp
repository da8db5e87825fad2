#include "UIScene.h"

#include "platform/core/Log.h"

#include <functional>

using namespace engine;
using engine::testing::Layout;

namespace {

// A touch area shaped as the circle inside its rect, drawing nothing.
class RoundTouchArea : public Graphic {
    LANES_COMPONENT(RoundTouchArea)
public:
    bool DrawsContent() const override { return false; }
    bool HitTest(const Vector2& canvasPoint) const override {
        Vector2 local;
        if (!rectTransform()->CanvasToLocal(canvasPoint, local)) return false;
        const Rect r = rectTransform()->rect();
        return glm::length(local - r.center()) <= r.width * 0.5f;
    }
};

const char* NameOf(const Graphic* g) { return g ? g->gameObject().name().c_str() : "nothing"; }

// Two canvases over a 1080×1920 screen (canvas units = pixels):
//   Back (order 0):  Backdrop full screen
//   Front (order 5): Panel centre 600×600 with children Left (left half), Right (right half),
//                    Label over Right; Ghost (canvas group letting touches through) at the top;
//                    Round (a circle touch area) in the lower-left corner.
class HitTestTest : public engine::testing::UIScene {
protected:
    void SetUp() override {
        UIScene::SetUp();
        Build();
    }

    void Build() {
        engine.world().UnloadAll();
        back = MakeCanvas("Back", 0);
        front = MakeCanvas("Front", 5);
        backdrop = MakeImage("Backdrop", *back, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        panel = MakeImage("Panel", *front, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600}});
        left = MakeImage("Left", panel->gameObject().transform(), {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        right = MakeImage("Right", panel->gameObject().transform(), {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        label = MakeElement("Label", panel->gameObject().transform(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {300, 100}})
                    ->AddComponent<TextLabel>();
        ghost = MakeImage("Ghost", *front, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}});
        ghost->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
        round =
            MakeElement("Round", *front, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}})->AddComponent<RoundTouchArea>();
    }

    const char* Hit(Vector2 p) const { return NameOf(ui->Raycast(p)); }

    Canvas* back = nullptr;
    Canvas* front = nullptr;
    Image* backdrop = nullptr;
    Image* panel = nullptr;
    Image* left = nullptr;
    Image* right = nullptr;
    TextLabel* label = nullptr;
    Image* ghost = nullptr;
    RoundTouchArea* round = nullptr;
};

}  // namespace

TEST_F(HitTestTest, TopmostTargetWinsAcrossNestingSiblingsAndCanvases) {
    struct Case {
        Vector2 point;
        const char* expected;
    };
    const Case cases[] = {
        {{300, 900}, "Left"},                               // panel spans x 240..840, y 660..1260
        {{700, 900}, "Right"},     {{700, 1200}, "Label"},  // the label lies over Right, in its upper corner
        {{540, 660}, "Right"},      // lower edge belongs to the rect, the middle to the right half
        {{100, 1800}, "Backdrop"},  // the ghost strip lets touches through
        {{10, 10}, "Backdrop"},     // the corner of its rect is outside the circle
        {{100, 100}, "Round"},     {{540, 1260}, "Backdrop"},  // the upper edge is outside
        {{2000, 100}, "nothing"},
    };
    for (const auto& c : cases) EXPECT_STREQ(Hit(c.point), c.expected) << c.point.x << "," << c.point.y;

    left->transform().SetAsLastSibling();  // drawn after Right now, still not overlapping it
    right->transform().SetSiblingIndex(0);
    EXPECT_STREQ(Hit({700, 1200}), "Label");
    label->transform().SetSiblingIndex(0);
    EXPECT_STREQ(Hit({700, 1200}), "Right") << "the label is now drawn under Right";

    front->SetSortingOrder(-1);
    EXPECT_STREQ(Hit({300, 900}), "Backdrop") << "the back canvas is on top now";
}

TEST_F(HitTestTest, LookedThroughWhenNotATarget) {
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    const Case cases[] = {
        {"inactive object", [&] { right->gameObject().SetActive(false); }, "Panel"},
        {"disabled graphic", [&] { right->SetEnabled(false); }, "Panel"},
        {"not a raycast target", [&] { right->SetRaycastTarget(false); }, "Panel"},
        {"group blocking nothing", [&] { panel->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         "Backdrop"},
        {"invisible but blocking", [&] { panel->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0); }, "Right"},
        {"inactive canvas", [&] { front->gameObject().SetActive(false); }, "Backdrop"},
        {"disabled canvas", [&] { front->SetEnabled(false); }, "Backdrop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        c.change();
        EXPECT_STREQ(Hit({700, 900}), c.expected);
    }
}

TEST_F(HitTestTest, AGraphicWithoutRectTransformIsNeverHitAndSaysWhy) {
    LogCapture capture;
    auto* loose = GameObject::Create("Loose", &front->transform())->AddComponent<Image>();
    EXPECT_STREQ(Hit({540, 960}), "Right");
    EXPECT_FALSE(loose->HitTest({540, 960}));
    EXPECT_EQ(capture.CountContaining("'Loose' (Image) has no RectTransform"), 1);
}

TEST_F(HitTestTest, ASwitchedOffCanvasInsideAnotherHidesItsSubtree) {
    auto* popup = MakeElement("Popup", *front, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* nested = popup->AddComponent<Canvas>();
    MakeImage("Cover", popup, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_STREQ(Hit({700, 900}), "Cover");
    nested->SetEnabled(false);
    EXPECT_STREQ(Hit({700, 900}), "Right");
}
