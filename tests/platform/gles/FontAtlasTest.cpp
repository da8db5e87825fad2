// The glyph atlas keeps a CPU copy of only the rows its glyphs use: every glyph must lie inside it,
// and a baked atlas must keep every lit texel of its picture.

#include "platform/gles/GlesRenderer.h"
#include "platform/gles/detail/FontAtlas.h"
#include "platform/image/PngReader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::GlesRenderer;
using engine::detail::FontAtlas;
using engine::detail::Glyph;

const std::filesystem::path kBaked = std::filesystem::path(LANES_SOURCE_ASSET_DIR) / "fonts" / "Comfortaa-Bold.json";

void ExpectInsideHeldRows(const FontAtlas& atlas) {
    for (const auto& [cp, glyph] : atlas.glyphs()) {
        // v1 is a fraction of the full square, not of the held rows, so it scales by kAtlasSize.
        // The extra 1 asks for a spare row below: a glyph ending at row 100 needs at least 101
        // rows.
        const float bottom = glyph.v1 * FontAtlas::kAtlasSize;
        EXPECT_LE(bottom + 1.0f, static_cast<float>(atlas.rows())) << "U+" << std::hex << cp << " lies below the held rows";
    }
}

TEST(FontAtlasTest, RowsGrowAsGlyphsArePlacedAndHoldEveryGlyph) {
    ASSERT_TRUE(std::filesystem::exists(GlesRenderer::kDisplayFont)) << "run scripts/install-deps.sh (fonts-comfortaa)";
    FontAtlas atlas;
    ASSERT_TRUE(atlas.Load(GlesRenderer::kDisplayFont, GlesRenderer::kFallbackFont));
    const int before = atlas.rows();
    EXPECT_LT(before, FontAtlas::kAtlasSize);
    // Called for its side effect: Find places a glyph the atlas does not have yet, which is what
    // makes the rows grow. The range holds 352 code points and ends at 0x17F, looked up again
    // below.
    for (std::uint32_t cp = 0x20; cp < 0x180; ++cp) atlas.Find(cp);
    EXPECT_GT(atlas.rows(), before) << "three hundred glyphs at the base size fill more than the first rows";
    EXPECT_LT(atlas.rows(), FontAtlas::kAtlasSize) << "the copy should not have grown to the whole square";
    // One byte a texel, each row the full width of the atlas.
    EXPECT_EQ(atlas.pixels().size(), static_cast<std::size_t>(atlas.rows()) * FontAtlas::kAtlasSize);
    ExpectInsideHeldRows(atlas);
    // The glyph lit last is in the copy, not past its end.
    const Glyph* last = atlas.Find(0x17F);
    ASSERT_NE(last, nullptr);
    int lit = 0;
    const auto x0 = static_cast<int>(last->u0 * FontAtlas::kAtlasSize);
    const auto y0 = static_cast<int>(last->v0 * FontAtlas::kAtlasSize);
    for (int y = y0; y < y0 + static_cast<int>(last->height); ++y)
        for (int x = x0; x < x0 + static_cast<int>(last->width); ++x)
            lit += atlas.pixels()[static_cast<std::size_t>(y) * FontAtlas::kAtlasSize + static_cast<std::size_t>(x)] != 0;
    EXPECT_GT(lit, 0);
}

TEST(FontAtlasTest, ABakedAtlasKeepsEveryLitRowOfItsPicture) {
    FontAtlas atlas;
    ASSERT_TRUE(atlas.Load(kBaked)) << kBaked << "; bake it again with lanes_font_bake";
    std::filesystem::path picture = kBaked;
    picture.replace_extension(".png");
    const std::optional<engine::Bitmap> bitmap = engine::PngReader::Read(picture);
    ASSERT_TRUE(bitmap.has_value());
    // Were the whole square held, no rows would have been left out and the comparison below would
    // prove less.
    ASSERT_LT(atlas.rows(), FontAtlas::kAtlasSize);
    ExpectInsideHeldRows(atlas);
    std::size_t mismatched = 0;
    // Walks the whole picture, not just the held part. A texel past the copy's end counts as 0, so
    // a lit one there is a mismatch. Only the red byte of each pixel is compared, and one index
    // serves both sides because the picture is expected to be as wide as the atlas.
    for (std::size_t i = 0; i < bitmap->rgba.size() / 4; ++i) {
        const std::uint8_t held = i < atlas.pixels().size() ? atlas.pixels()[i] : 0;
        mismatched += held != bitmap->rgba[i * 4];
    }
    EXPECT_EQ(mismatched, 0u) << "the held rows differ from the picture, or a lit texel lies below them";
}

}  // namespace
