/*
 * Compares the sprites folder with what the catalog draws and writes now, then tests the drawing
 * itself. Pictures are decoded and compared by pixel with a small tolerance, while sprite assets
 * must match as text exactly. The art tests look at edge smoothing, empty or duplicate pictures,
 * masks and the coin's frames. Several tests share pictures through Drawn, so a picture is not
 * redrawn for each of them.
 */
#include "sprites/SpriteCatalog.h"

#include "platform/image/PngReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace sprites {
namespace {

std::filesystem::path SpriteFolder() {
    const char* env = std::getenv("LANES_ASSET_DIR");
    return std::filesystem::path(env && *env ? env : LANES_SOURCE_ASSET_DIR) / "sprites";
}

std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are on disk, so a changed ending counts as a
    // difference.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each picture drawn once per test run and shared by the tests.
const engine::Bitmap& Drawn(const TextureRecipe& t) {
    // Keyed by name, so two recipes must not share one. A std::map keeps its elements in place
    // when others are added, so a test may hold two returned references at once.
    static std::map<std::string, engine::Bitmap> cache;
    auto it = cache.find(t.name);
    if (it == cache.end()) it = cache.emplace(t.name, t.Draw()).first;
    return it->second;
}

constexpr const char* kFix = "; regenerate with: lanes_sprite_tool assets/sprites";

TEST(CommittedSpritesTest, EveryPictureIsWhatTheToolDrawsNow) {
    for (const TextureRecipe& t : SpriteCatalog::Textures()) {
        const std::filesystem::path path = SpriteFolder() / t.FileName();
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing" << kFix;
        const auto committed = engine::PngReader::Read(path);
        ASSERT_TRUE(committed) << path << " does not decode" << kFix;
        const engine::Bitmap& now = Drawn(t);
        // Matching sizes are required first because the loop below uses one index for both pixel
        // arrays.
        ASSERT_EQ(committed->width, now.width) << path << kFix;
        ASSERT_EQ(committed->height, now.height) << path << kFix;
        // NOTE: one step of rounding is allowed, so another compiler's float maths does not fail it.
        int worst = 0;
        for (std::size_t i = 0; i < now.rgba.size(); ++i)
            worst = std::max(worst, std::abs(static_cast<int>(now.rgba[i]) - static_cast<int>(committed->rgba[i])));
        EXPECT_LE(worst, 1) << path << " is stale" << kFix;
    }
}

TEST(CommittedSpritesTest, EverySpriteAssetIsWhatTheToolWritesNow) {
    for (const SpriteAsset& s : SpriteCatalog::Sprites()) {
        const std::filesystem::path path = SpriteFolder() / s.FileName();
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing" << kFix;
        EXPECT_EQ(ReadText(path), s.json) << path << " is stale" << kFix;
    }
}

TEST(CommittedSpritesTest, NoPictureIsLeftOverFromARemovedRecipe) {
    std::set<std::string> known;
    for (const TextureRecipe& t : SpriteCatalog::Textures()) known.insert(t.FileName());
    for (const auto& entry : std::filesystem::directory_iterator(SpriteFolder())) {
        // The sprite assets live in the same folder, so files with other extensions are passed
        // over.
        if (entry.path().extension() != ".png") continue;
        EXPECT_TRUE(known.count(entry.path().filename().string()))
            << entry.path() << " is not drawn by the sprite tool; delete it or add its recipe";
    }
}

TEST(SpriteArtTest, DrawingIsRepeatable) {
    for (const char* name : {"Coin", "Challenge_IconJump", "CharacterIcon_Pip"}) {
        const TextureRecipe* t = SpriteCatalog::FindTexture(name);
        ASSERT_NE(t, nullptr) << name;
        // Calls Draw twice directly, since Drawn would hand back the same cached bitmap and
        // compare it with itself.
        EXPECT_TRUE(t->Draw().rgba == t->Draw().rgba) << name;
    }
}

TEST(SpriteArtTest, EdgesAreAntiAliasedAndTheOutsideStaysClear) {
    Painter p(32, 32);
    // The circle spans 6 to 26 on both axes, so the corner pixel lies well outside it.
    p.Fill(Shape::Circle({16, 16}, 10), Color(1, 0, 0, 1));
    const engine::Bitmap b = p.ToBitmap();
    EXPECT_EQ(b.pixel(16, 16)[3], 255);
    EXPECT_EQ(b.pixel(16, 16)[0], 255);
    EXPECT_EQ(b.pixel(0, 0)[3], 0);
    int partial = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) partial += b.pixel(x, y)[3] > 0 && b.pixel(x, y)[3] < 255;
    // The rim of a radius-10 circle is about 2πr pixels long, each one partly covered.
    EXPECT_GT(partial, 40);
    // 2π times 10 is about 63, inside the range of 40 to 90. A hard-edged fill would have no
    // partly covered pixels at all.
    EXPECT_LT(partial, 90);
    // Coverage-weighted area matches πr² to within a pixel or two.
    double area = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) area += b.pixel(x, y)[3] / 255.0;
    // Alpha over 255 stands for the covered share of a pixel, so the sum should be near 314.16.
    EXPECT_NEAR(area, 3.14159265 * 100.0, 3.0);
}

TEST(SpriteArtTest, EveryPictureHasContentAndNoTwoAreAlike) {
    std::map<std::vector<std::uint8_t>, std::string> seen;
    for (const TextureRecipe& t : SpriteCatalog::Textures()) {
        const engine::Bitmap& b = Drawn(t);
        std::size_t covered = 0;
        // Starts at 3 and steps by 4 to visit only the alpha bytes, counting pixels that are more
        // than half opaque. A 64 by 64 picture has 4096 pixels and so needs at least 205 of them.
        for (std::size_t i = 3; i < b.rgba.size(); i += 4) covered += b.rgba[i] > 128;
        const double share = static_cast<double>(covered) / static_cast<double>(b.width * b.height);
        EXPECT_GT(share, 0.05) << t.name << " is nearly empty";
        // The pixel bytes are the key, so a duplicate is not inserted and the iterator points at
        // the earlier picture, whose name goes into the message.
        const auto [it, fresh] = seen.emplace(b.rgba, t.name);
        EXPECT_TRUE(fresh) << t.name << " looks exactly like " << it->second;
    }
}

TEST(SpriteArtTest, ParentalGateShapesComeWithMasksInsideThem) {
    for (const char* shape : {"Circle", "Square", "Triangle", "Star"}) {
        const TextureRecipe* picture = SpriteCatalog::FindTexture(std::string("Shape_") + shape);
        const TextureRecipe* mask = SpriteCatalog::FindTexture(std::string("Shape_") + shape + "Mask");
        ASSERT_TRUE(picture && mask) << shape;
        const engine::Bitmap& p = Drawn(*picture);
        const engine::Bitmap& m = Drawn(*mask);
        ASSERT_EQ(p.rgba.size(), m.rgba.size());
        for (std::size_t i = 3; i < m.rgba.size(); i += 4) {
            // Only fully opaque mask pixels are tested. Smoothed rim pixels are partly covered, so
            // they are left out.
            if (m.rgba[i] == 255) {
                ASSERT_EQ(p.rgba[i], 255) << shape << ": the mask reaches outside the shape";
            }
        }
    }
}

TEST(SpriteArtTest, CoinSpinFramesEachShowOneViewOfTheCoin) {
    const auto& sprites = SpriteCatalog::Sprites();
    // Returns the JSON of the frame with that two-digit number, such as CoinSpin_09, or an empty
    // string when the catalog has none.
    const auto frame = [&](int i) {
        char name[16];
        std::snprintf(name, sizeof name, "CoinSpin_%02d", i);
        for (const SpriteAsset& s : sprites) {
            if (s.name == name) return s.json;
        }
        return std::string();
    };
    EXPECT_NE(frame(0).find("\"texture\": \"CoinSpin\""), std::string::npos);
    // Frame 9 is 1 * 8 + 1, so with eight frames to a row of 64-pixel cells its offsets and its
    // size are all 64.
    EXPECT_NE(frame(9).find("64,\n    64,\n    64,\n    64"), std::string::npos) << frame(9);  // row 1, column 1
    EXPECT_FALSE(frame(63).empty());
    // Numbering runs from 0 to 63, so 64 is the first number without a frame.
    EXPECT_TRUE(frame(64).empty());
}

}  // namespace
}  // namespace sprites
