/*
 * Writes small sprite JSON files into a temporary asset folder, loads them through Resources, then
 * checks the Sprite and a SpriteRenderer that names it. TempAssets must be built before anything
 * is written or loaded, because it points Resources at the new folder.
 */
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/render/Render.h"

using namespace engine;

TEST(SpriteTest, LoadsFlipbookSheetsAndPicksFrames) {
    RegisterRenderTypes();
    engine::testing::TempAssets assets;
    assets.Write("sprites/CoinSpin.json", R"({"texture": "coin_sheet", "size": [64, 64], "frames": 64, "columns": 8})");
    assets.Write("sprites/Badge.json", R"({"rect": [128, 0, 200, 100]})");

    const auto coin = Resources::Load<Sprite>("CoinSpin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->texture(), "coin_sheet");
    // The JSON gives no rect, so it is worked out: 8 columns of 64 make 512 across, and 64 frames
    // in 8 columns make 8 rows, 512 down.
    EXPECT_EQ(coin->rect(), Vector4(0, 0, 512, 512)) << "the sheet defaults to frames × size";
    struct FrameCase {
        int index;
        Vector4 rect;
    };
    // Frames run along a row first: 9 is column 1, row 1, so its corner is (64, 64). Indices wrap
    // both ways, 64 to frame 0 and -1 to frame 63.
    const FrameCase frames[] = {{0, {0, 0, 64, 64}},
                                {9, {64, 64, 64, 64}},
                                {63, {448, 448, 64, 64}},
                                {64, {0, 0, 64, 64}},
                                {-1, {448, 448, 64, 64}}};
    for (const auto& f : frames) EXPECT_EQ(coin->FrameRect(f.index), f.rect) << "frame " << f.index;

    const auto badge = Resources::Load<Sprite>("Badge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->size(), Vector2(200, 100)) << "size from the atlas rect";
    EXPECT_EQ(badge->texture(), "Badge");

    Engine engine;
    auto* r = GameObject::Create("Coin")->AddComponent<SpriteRenderer>();
    r->SetSprite("CoinSpin");
    r->SetFrame(10);
    // Frame 10 is column 2, row 1. Its 64 pixels measure 0.64 in the world, a hundredth each.
    EXPECT_EQ(r->frameRect(), Vector4(128, 64, 64, 64));
    EXPECT_EQ(r->worldSize(), Vector2(0.64f, 0.64f));
}

TEST(SpriteTest, AbsentOrSizelessSpritesAreNone) {
    RegisterRenderTypes();
    engine::testing::TempAssets assets;
    assets.Write("sprites/Blank.json", R"({"texture": "blank"})");
    LogCapture capture;
    EXPECT_FALSE(Resources::Load<Sprite>("Blank"));
    EXPECT_TRUE(capture.Contains("sprites/Blank.json: the sprite has no size"));
    EXPECT_FALSE(Resources::Load<Sprite>("Nowhere"));

    Engine engine;
    auto* r = GameObject::Create("Coin")->AddComponent<SpriteRenderer>();
    r->SetSprite("Nowhere");
    EXPECT_FALSE(r->sprite());
    EXPECT_EQ(r->frameRect(), Vector4(0, 0, 0, 0));
    EXPECT_TRUE(capture.Contains("no sprite named 'Nowhere'"));
}
