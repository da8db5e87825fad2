#pragma once
// FontAtlas: glyphs of one font at a single base size in a one-channel texture, rasterised (FreeType)
// as text first asks for them, or all read at once from a baked atlas (the browser build); labels
// scale them to their point size.

#include "platform/gles/detail/GlyphRasterizer.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::detail {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas uvs, v0 at the glyph's top
    float width = 0, height = 0;           // base-size pixels
    float bearingX = 0, bearingY = 0;      // pen to the bitmap's left and top edges
    float advance = 0;
};

class FontAtlas {
public:
    static constexpr int kBaseSize = 48;
    static constexpr int kAtlasSize = 1024;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // A font file (FreeType), or a baked atlas's metrics (.json, its picture beside it); false with a
    // clear error when neither can be used. The texture is made by Restore, font or not.
    // `fallback` (optional, FreeType only) lends the glyphs the font lacks.
    bool Load(const std::filesystem::path& font, const std::filesystem::path& fallback = {});
    bool hasFont() const { return rasterizer_ != nullptr || baked_; }

    // The glyph of a code point, rasterised on first use; none when the font lacks it or is absent.
    const Glyph* Find(std::uint32_t codepoint);
    // What a baked atlas holds: the pixels and every glyph placed so far. NOTE: only the rows in
    // use are kept (kAtlasSize wide, top first); the rows below them are clear.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    int rows() const { return static_cast<int>(pixels_.size() / kAtlasSize); }
    const std::unordered_map<std::uint32_t, Glyph>& glyphs() const { return glyphs_; }
    // Line metrics at the base size.
    float ascender() const { return ascender_; }
    float lineHeight() const { return lineHeight_; }
    // The uv of an always-white texel.
    float whiteU() const { return 1.5f / kAtlasSize; }
    float whiteV() const { return 1.5f / kAtlasSize; }

    // Sends glyphs added since the last call to the texture.
    void Upload();
    GLuint texture() const { return texture_; }
    // Forgets the texture's name without deleting it (the context that made it is gone).
    void Forget() { texture_ = 0; }
    // Makes the texture again in the current context from the glyphs kept here.
    void Restore() { CreateTexture(); }

private:
    void CreateTexture();
    bool LoadBaked(const std::filesystem::path& metrics);
    bool Place(int w, int h, int& x, int& y);
    void HoldRows(int rows);

    std::unique_ptr<GlyphRasterizer> rasterizer_;
    bool baked_ = false;
    GLuint texture_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::vector<std::uint32_t> missing_;
    int shelfX_ = 4;
    int shelfY_ = 4;
    int shelfHeight_ = 0;
    int dirtyTop_ = kAtlasSize;
    int dirtyBottom_ = 0;
    bool full_ = false;
    float ascender_ = 38.0f;
    float lineHeight_ = 56.0f;
};

}  // namespace engine::detail
