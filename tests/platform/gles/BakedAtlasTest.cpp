// The browser build's committed glyph atlas against the desktop's fonts: the browser must set the
// same display font, glyph for glyph, with DejaVu lending only what Comfortaa lacks.

#include "platform/gles/GlesRenderer.h"
#include "platform/gles/detail/FontAtlas.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::GlesRenderer;
using engine::detail::FontAtlas;
using engine::detail::Glyph;

const std::filesystem::path kBaked = std::filesystem::path(LANES_SOURCE_ASSET_DIR) / "fonts" / "Comfortaa-Bold.json";

TEST(BakedAtlasTest, TheBrowsersAtlasSetsTheDisplayFontWithDejaVuForWhatItLacks) {
    ASSERT_TRUE(std::filesystem::exists(GlesRenderer::kDisplayFont))
        << GlesRenderer::kDisplayFont << " is missing; run scripts/install-deps.sh (fonts-comfortaa)";
    FontAtlas baked;
    ASSERT_TRUE(baked.Load(kBaked)) << kBaked << "; bake it again with lanes_font_bake";
    FontAtlas display;
    ASSERT_TRUE(display.Load(GlesRenderer::kDisplayFont, GlesRenderer::kFallbackFont));
    FontAtlas dejavu;
    ASSERT_TRUE(dejavu.Load(GlesRenderer::kFallbackFont));

    EXPECT_FLOAT_EQ(baked.ascender(), display.ascender()) << "line metrics come from the display font";
    EXPECT_FLOAT_EQ(baked.lineHeight(), display.lineHeight());
    int differFromDejaVu = 0;
    for (const std::uint32_t cp : {std::uint32_t{'A'}, std::uint32_t{'g'}, std::uint32_t{'0'}, std::uint32_t{0xE9}}) {
        ASSERT_NE(baked.glyphs().count(cp), 0u) << "U+" << std::hex << cp << " is not baked";
    }
    for (const auto& [cp, glyph] : baked.glyphs()) {
        SCOPED_TRACE(::testing::Message() << "U+" << std::hex << cp);
        const Glyph* expected = display.Find(cp);
        ASSERT_NE(expected, nullptr);
        EXPECT_FLOAT_EQ(glyph.advance, expected->advance);
        EXPECT_FLOAT_EQ(glyph.width, expected->width);
        EXPECT_FLOAT_EQ(glyph.height, expected->height);
        EXPECT_FLOAT_EQ(glyph.bearingY, expected->bearingY);
        const Glyph* plain = dejavu.Find(cp);
        differFromDejaVu += plain == nullptr || plain->advance != glyph.advance || plain->width != glyph.width;
    }
    // Comfortaa's letters are rounder and wider than DejaVu's: nearly all differ from it.
    EXPECT_GT(differFromDejaVu, static_cast<int>(baked.glyphs().size()) * 3 / 4) << "the atlas looks like DejaVu Sans";
}

}  // namespace
