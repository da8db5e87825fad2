#include "platform/gles/detail/FontAtlas.h"

#include "platform/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace engine::detail {

namespace {
constexpr int kPadding = 2;
FT_Face AsFace(void* face) { return static_cast<FT_Face>(face); }
}  // namespace

FontAtlas::FontAtlas() : pixels_(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0) {
    // The white corner that untextured boxes sample.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) pixels_[static_cast<std::size_t>(y * kAtlasSize + x)] = 255;
    dirtyTop_ = 0;
    dirtyBottom_ = 3;
    glyphs_.reserve(256);
}

FontAtlas::~FontAtlas() {
    if (fallback_) FT_Done_Face(AsFace(fallback_));
    if (face_) FT_Done_Face(AsFace(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

void FontAtlas::CreateTexture() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    dirtyBottom_ = 0;
    dirtyTop_ = kAtlasSize;
}

bool FontAtlas::Load(const std::filesystem::path& font, const std::filesystem::path& fallback) {
    CreateTexture();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::Error("renderer: FreeType does not start; labels draw no text");
        return false;
    }
    library_ = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, font.string().c_str(), 0, &face) != 0) {
        Log::Error("renderer: cannot open the font {}; install fonts-dejavu-core (labels draw no text until then)",
                   font.string());
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, kBaseSize);
    face_ = face;
    ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
    FT_Face spare = nullptr;
    if (!fallback.empty() && fallback != font) {
        if (FT_New_Face(library, fallback.string().c_str(), 0, &spare) == 0) {
            FT_Set_Pixel_Sizes(spare, 0, kBaseSize);
            fallback_ = spare;
        } else {
            Log::Warning("renderer: cannot open the fallback font {}; characters {} lacks are not drawn",
                         fallback.string(), font.filename().string());
        }
    }
    return true;
}

const Glyph* FontAtlas::Find(std::uint32_t codepoint) {
    if (!face_) return nullptr;
    if (const auto it = glyphs_.find(codepoint); it != glyphs_.end()) return &it->second;
    if (std::find(missing_.begin(), missing_.end(), codepoint) != missing_.end()) return nullptr;
    FT_Face face = AsFace(face_);
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0 && fallback_) {
        face = AsFace(fallback_);
        index = FT_Get_Char_Index(face, codepoint);
    }
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
        missing_.push_back(codepoint);
        return nullptr;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    int x = 0;
    int y = 0;
    if (!Place(w, h, x, y)) {
        if (!full_) Log::Warning("renderer: the glyph atlas is full; characters beyond it are not drawn");
        full_ = true;
        missing_.push_back(codepoint);
        return nullptr;
    }
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* src = bitmap.buffer + row * bitmap.pitch;
        std::copy(src, src + w, pixels_.begin() + static_cast<std::ptrdiff_t>((y + row) * kAtlasSize + x));
    }
    dirtyTop_ = std::min(dirtyTop_, y);
    dirtyBottom_ = std::max(dirtyBottom_, y + h);
    constexpr float s = 1.0f / kAtlasSize;
    Glyph g;
    g.u0 = static_cast<float>(x) * s;
    g.v0 = static_cast<float>(y) * s;
    g.u1 = static_cast<float>(x + w) * s;
    g.v1 = static_cast<float>(y + h) * s;
    g.width = static_cast<float>(w);
    g.height = static_cast<float>(h);
    g.bearingX = static_cast<float>(face->glyph->bitmap_left);
    g.bearingY = static_cast<float>(face->glyph->bitmap_top);
    g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    return &glyphs_.emplace(codepoint, g).first->second;
}

bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (shelfX_ + w + kPadding > kAtlasSize) {
        shelfX_ = kPadding;
        shelfY_ += shelfHeight_ + kPadding;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > kAtlasSize || w + 2 * kPadding > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void FontAtlas::Upload() {
    if (dirtyBottom_ <= dirtyTop_ || texture_ == 0) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, kAtlasSize, dirtyBottom_ - dirtyTop_, GL_RED, GL_UNSIGNED_BYTE,
                    pixels_.data() + static_cast<std::ptrdiff_t>(dirtyTop_) * kAtlasSize);
    dirtyTop_ = kAtlasSize;
    dirtyBottom_ = 0;
}

}  // namespace engine::detail
