#pragma once
// GlyphRasterizer: where the glyph atlas gets a glyph it has not seen — FreeType on the desktop
// (and in the tool that bakes the browser's atlas); the browser has only the baked glyphs.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine::detail {

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width × height, rows top to bottom
    float bearingX = 0, bearingY = 0, advance = 0;
};

class GlyphRasterizer {
public:
    virtual ~GlyphRasterizer() = default;
    virtual float ascender() const = 0;
    virtual float lineHeight() const = 0;
    // False when the font has no such glyph.
    virtual bool Render(std::uint32_t codepoint, GlyphBitmap& out) = 0;

    // FreeType at `pixelSize`; none (with an error naming the file) when the font cannot be opened,
    // or in a build without FreeType. A `fallback` font (optional) lends the glyphs `font` lacks.
    static std::unique_ptr<GlyphRasterizer> OpenFreeType(const std::filesystem::path& font, int pixelSize,
                                                         const std::filesystem::path& fallback = {});
};

}  // namespace engine::detail
