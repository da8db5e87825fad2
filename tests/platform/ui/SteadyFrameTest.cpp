/*
 * Checks that a busy interface stops allocating once its buffers have grown. The frame lambda
 * rewrites the score, moves the fill, injects taps, steps the engine and walks the graphics as a
 * renderer would. Thirty frames warm up before the counter exists, then sixty are counted. The
 * list, mesh and string live outside the lambda so that their capacity survives from frame to
 * frame.
 */
#include "UIScene.h"

#include "platform/input/HeadlessInput.h"
#include "platform/input/InputSystem.h"

#include <fmt/format.h>

#include "support/AllocationCounter.h"

using namespace engine;

namespace {

class SteadyFrameTest : public engine::testing::UIScene {};

}  // namespace

// A running HUD: a score label rewritten every frame, an overlay label, a filled bar, a button,
// a renderer-like walk over the canvas, and touches going through.
TEST_F(SteadyFrameTest, ASteadyUiFrameDoesNotAllocate) {
    auto& input = engine.AddSystem<InputSystem>(SystemOrder::Input);
    ui->SetScreenSize({540, 960});
    Canvas* canvas = MakeCanvas("HUD");
    auto* score = MakeElement("Score", *canvas)->AddComponent<TextLabel>();
    Image* bar = MakeImage("Bar", *canvas, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}});
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Radial360);
    auto* pause =
        MakeImage("Pause", *canvas, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {120, 120}})->gameObject().AddComponent<Button>();
    int clicks = 0;
    Connection c = pause->onClick.AddListener([&] { ++clicks; });

    std::vector<Graphic*> drawList;
    UIMesh mesh;
    std::string text;
    text.reserve(64);
    const auto frame = [&](int i) {
        text.clear();
        // 100000 + i keeps six digits up to the last i, 89, so the text stays at 26 characters,
        // within the reserved 64.
        fmt::format_to(std::back_inserter(text), "<sprite name=\"Coin\">{:06}", 100000 + i);
        score->SetText(text);
        bar->SetFillAmount(static_cast<float>(i % 100) / 100.0f);
        // On this half-scale canvas, (500, 900) is (1000, 1800), on Pause's lower edge, which
        // counts as inside.
        if (i % 10 == 0) input.headless()->InjectTouch(0, HeadlessInput::TouchAction::Down, {500, 900});
        if (i % 10 == 1) input.headless()->InjectTouch(0, HeadlessInput::TouchAction::Up, {500, 900});
        Frame();
        GUI::Label({0, 0, 540, 19}, text, {});
        for (Canvas* cv : ui->canvases()) {
            cv->CollectGraphics(drawList);
            for (Graphic* g : drawList) {
                (void)g->DrawColor();
                (void)RectTransform::Of(g->gameObject())->localToCanvasMatrix();
                if (auto* image = dynamic_cast<Image*>(g)) image->BuildMesh(mesh);
                if (auto* label = dynamic_cast<TextLabel*>(g)) (void)label->runs();
            }
        }
    };
    for (int i = 0; i < 30; ++i) frame(i);  // warm-up: buffers reach their size
    const int before = clicks;
    AllocationCounter counter;
    for (int i = 30; i < 90; ++i) frame(i);
    EXPECT_EQ(counter.Count(), 0u);
    // Down at 30, 40 … 80 and Up one frame later make six clicks.
    EXPECT_EQ(clicks - before, 6) << "the taps still went through";
}
