// GlyphRasterizer over FreeType: the desktop's text, and the baking of the browser's atlas.

#include "platform/core/Log.h"
#include "platform/gles/detail/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace engine::detail {

namespace {

// Owns one FreeType library and one or two faces for its lifetime. The faces must already have
// their pixel size set, as OpenFreeType does, for both the metrics and the rendering use that
// size.
class FreeTypeRasterizer final : public GlyphRasterizer {
public:
    FreeTypeRasterizer(FT_Library library, FT_Face face, FT_Face fallback)
        : library_(library), face_(face), fallback_(fallback) {}
    // Faces go before the library: closing the library frees its faces too, and a later
    // FT_Done_Face would touch freed memory.
    ~FreeTypeRasterizer() override {
        if (fallback_ != nullptr) FT_Done_Face(fallback_);
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FreeTypeRasterizer(const FreeTypeRasterizer&) = delete;
    FreeTypeRasterizer& operator=(const FreeTypeRasterizer&) = delete;

    // FreeType gives these in 1/64 pixel: 2880 is 45 pixels. Both come from the main face, so a
    // borrowed glyph does not change the line.
    float ascender() const override { return static_cast<float>(face_->size->metrics.ascender) / 64.0f; }
    float lineHeight() const override { return static_cast<float>(face_->size->metrics.height) / 64.0f; }

    // Index 0 is FreeType's missing glyph: it sends the search to the fallback and, if that lacks
    // the character too, ends it. On false, out is left as it was. The bitmap belongs to the
    // face's glyph slot, which the next load overwrites, hence the copy.
    bool Render(std::uint32_t codepoint, GlyphBitmap& out) override {
        FT_Face face = face_;
        FT_UInt index = FT_Get_Char_Index(face, codepoint);
        if (index == 0 && fallback_ != nullptr) {
            face = fallback_;
            index = FT_Get_Char_Index(face, codepoint);
        }
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return false;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        out.width = static_cast<int>(bitmap.width);
        out.height = static_cast<int>(bitmap.rows);
        out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        for (int row = 0; row < out.height; ++row) {
            // Source rows can be padded, so they step by pitch, while the copy is packed at width.
            const std::uint8_t* src = bitmap.buffer + row * bitmap.pitch;
            std::copy(src, src + out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(row * out.width));
        }
        out.bearingX = static_cast<float>(face->glyph->bitmap_left);
        out.bearingY = static_cast<float>(face->glyph->bitmap_top);
        out.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        return true;
    }

private:
    FT_Library library_;
    FT_Face face_;
    FT_Face fallback_;  // or none
};

}  // namespace

// Each early return closes what was opened before it; success hands the library and faces to the
// object. A fallback that fails to open costs only a warning.
std::unique_ptr<GlyphRasterizer> GlyphRasterizer::OpenFreeType(const std::filesystem::path& font, int pixelSize,
                                                               const std::filesystem::path& fallback) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::Error("renderer: FreeType does not start; labels draw no text");
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, font.string().c_str(), 0, &face) != 0) {
        Log::Error("renderer: cannot open the font {}; install fonts-dejavu-core (labels draw no text until then)",
                   font.string());
        FT_Done_FreeType(library);
        return nullptr;
    }
    // A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    FT_Face spare = nullptr;
    if (!fallback.empty() && fallback != font) {
        if (FT_New_Face(library, fallback.string().c_str(), 0, &spare) == 0) {
            FT_Set_Pixel_Sizes(spare, 0, static_cast<FT_UInt>(pixelSize));
        } else {
            Log::Warning("renderer: cannot open the fallback font {}; characters {} lacks are not drawn",
                         fallback.string(), font.filename().string());
            spare = nullptr;
        }
    }
    return std::make_unique<FreeTypeRasterizer>(library, face, spare);
}

}  // namespace engine::detail
