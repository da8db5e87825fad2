/*
 * Fills a CPU copy of a one-channel glyph atlas and mirrors it in a GL texture. Glyphs arrive one
 * at a time, when Find misses and asks the rasteriser, or all together from a baked metrics file
 * and its picture. Both ways write pixels_ and widen the band of dirty rows, which Upload later
 * sends. The copy does not depend on the GL context, so CreateTexture can build the whole texture
 * from it again.
 */
#include "platform/gles/detail/FontAtlas.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/image/PngReader.h"

#include <algorithm>

namespace engine::detail {

namespace {
constexpr int kPadding = 2;
// The CPU copy grows by this many rows: a game's glyphs fill a third of the atlas at most, so the
// copy holds what is used instead of the whole square.
constexpr int kRowStep = 64;
}  // namespace

// The white block is 3x3 so that the sampled point, the centre of texel (1, 1), has white
// neighbours on every side under linear filtering. Shelves start at 4, clear of it.
FontAtlas::FontAtlas() {
    HoldRows(kRowStep);
    // The white corner that untextured boxes sample.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) pixels_[static_cast<std::size_t>(y * kAtlasSize + x)] = 255;
    dirtyTop_ = 0;
    dirtyBottom_ = 3;
    glyphs_.reserve(256);
}

FontAtlas::~FontAtlas() {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

void FontAtlas::CreateTexture() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // The rows held here, then clear rows for the rest, a block at a time (GL leaves them undefined).
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, rows(), GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(kAtlasSize) * kRowStep, 0);
    for (int y = rows(); y < kAtlasSize; y += kRowStep) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, kAtlasSize, std::min(kRowStep, kAtlasSize - y), GL_RED,
                        GL_UNSIGNED_BYTE, clear.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Everything held has just been sent, so the band is made empty: with top at kAtlasSize and
    // bottom at 0, the min and max in Find start a new band from the next glyph.
    dirtyBottom_ = 0;
    dirtyTop_ = kAtlasSize;
}

bool FontAtlas::Load(const std::filesystem::path& font, const std::filesystem::path& fallback) {
    if (font.extension() == ".json") return LoadBaked(font);
#ifdef LANES_WEB
    (void)fallback;
    Log::Error("renderer: this build reads baked atlases only (a .json beside its .png), not {}", font.string());
    return false;
#else
    rasterizer_ = GlyphRasterizer::OpenFreeType(font, kBaseSize, fallback);
    if (!rasterizer_) return false;
    ascender_ = rasterizer_->ascender();
    lineHeight_ = rasterizer_->lineHeight();
    return true;
#endif
}

bool FontAtlas::LoadBaked(const std::filesystem::path& metrics) {
    const std::optional<std::string> text = ReadTextFile(metrics);
    if (!text) {
        Log::Error("renderer: cannot read the baked font {}; labels draw no text", metrics.string());
        return false;
    }
    const std::optional<nlohmann::json> json = ParseJson(*text, metrics.string());
    // Glyph sizes and uvs are worked out for exactly these two constants, so an atlas baked with
    // others is refused, not rescaled. A missing field reads as 0 and fails the same way.
    if (!json || !json->is_object() || json->value("baseSize", 0) != kBaseSize || json->value("atlasSize", 0) != kAtlasSize ||
        !json->contains("glyphs") || !(*json)["glyphs"].is_array()) {
        Log::Error("renderer: {} is not a baked atlas of {} px glyphs on {} px (fields baseSize, atlasSize, glyphs); "
                   "bake it again with lanes_font_bake",
                   metrics.string(), kBaseSize, kAtlasSize);
        return false;
    }
    std::filesystem::path picture = metrics;
    picture.replace_extension(".png");
    const std::optional<Bitmap> bitmap = PngReader::Read(picture);
    if (!bitmap || bitmap->width != kAtlasSize || bitmap->height != kAtlasSize) {
        Log::Error("renderer: the baked atlas picture {} is missing or not {}x{}; labels draw no text",
                   picture.string(), kAtlasSize, kAtlasSize);
        return false;
    }
    // Only the rows down to the last glyph's padding are kept.
    std::size_t used = 0;
    // Coverage is read from the red channel, four bytes a pixel. The last non-zero texel settles
    // the height: one in row 10 gives used = 11, and 13 with padding, which HoldRows rounds up to
    // 64.
    for (std::size_t i = 0; i < bitmap->rgba.size(); i += 4) {
        if (bitmap->rgba[i] != 0) used = i / 4 / kAtlasSize + 1;
    }
    // Emptied first, as HoldRows only grows. The picture must bring its own white corner, for the
    // constructor's is discarded here.
    pixels_.clear();
    HoldRows(static_cast<int>(used) + kPadding);
    for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = bitmap->rgba[i * 4];
    constexpr float s = 1.0f / kAtlasSize;
    for (const nlohmann::json& entry : (*json)["glyphs"]) {
        // [code point, x, y, width, height, bearing x, bearing y, advance]
        if (!entry.is_array() || entry.size() != 8 ||
            !std::all_of(entry.begin(), entry.end(), [](const nlohmann::json& v) { return v.is_number(); })) {
            Log::Warning("renderer: {}: a glyph entry is not 8 numbers; that character is not drawn", metrics.string());
            continue;
        }
        const auto x = entry[1].get<float>();
        const auto y = entry[2].get<float>();
        Glyph g;
        g.width = entry[3].get<float>();
        g.height = entry[4].get<float>();
        g.u0 = x * s;
        g.v0 = y * s;
        g.u1 = (x + g.width) * s;
        g.v1 = (y + g.height) * s;
        g.bearingX = entry[5].get<float>();
        g.bearingY = entry[6].get<float>();
        g.advance = entry[7].get<float>();
        glyphs_.emplace(entry[0].get<std::uint32_t>(), g);
    }
    ascender_ = json->value("ascender", ascender_);
    lineHeight_ = json->value("lineHeight", lineHeight_);
    baked_ = true;
    dirtyTop_ = 0;
    dirtyBottom_ = rows();
    return true;
}

// Tries the map, then the rasteriser. A code point that fails, for want of a glyph or of room,
// goes into missing_ so that it is not rasterised again at each request. The returned pointer
// survives later insertions, since unordered_map does not move its elements on a rehash.
const Glyph* FontAtlas::Find(std::uint32_t codepoint) {
    if (const auto it = glyphs_.find(codepoint); it != glyphs_.end()) return &it->second;
    if (!rasterizer_) return nullptr;
    if (std::find(missing_.begin(), missing_.end(), codepoint) != missing_.end()) return nullptr;
    GlyphBitmap bitmap;
    if (!rasterizer_->Render(codepoint, bitmap)) {
        missing_.push_back(codepoint);
        return nullptr;
    }
    const int w = bitmap.width;
    const int h = bitmap.height;
    int x = 0;
    int y = 0;
    if (!Place(w, h, x, y)) {
        // full_ only keeps the warning to one; later glyphs are still tried, as a smaller one may
        // fit.
        if (!full_) Log::Warning("renderer: the glyph atlas is full; characters beyond it are not drawn");
        full_ = true;
        missing_.push_back(codepoint);
        return nullptr;
    }
    HoldRows(y + h + kPadding);
    for (int row = 0; row < h; ++row) {
        const auto src = bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row * w);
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
    g.bearingX = bitmap.bearingX;
    g.bearingY = bitmap.bearingY;
    g.advance = bitmap.advance;
    return &glyphs_.emplace(codepoint, g).first->second;
}

// Shelf packing: glyphs go left to right, and a shelf is as tall as its tallest glyph. With
// shelfX_ at 1000, a glyph 30 wide would need 1032 texels, so it opens a new shelf at x = 2, below
// the old one by its height plus padding. Space left on a closed shelf is not used again.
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

// Grows the copy in whole steps: 65 rows become (65 + 63) / 64 * 64 = 128, capped at kAtlasSize.
// New rows are zero, so the gaps between glyphs need no clearing.
void FontAtlas::HoldRows(int rows) {
    if (rows <= this->rows()) return;
    const int held = std::min(kAtlasSize, (rows + kRowStep - 1) / kRowStep * kRowStep);
    // NOTE: reserve the exact size first, so growing never doubles the copy's capacity.
    pixels_.reserve(static_cast<std::size_t>(held) * kAtlasSize);
    pixels_.resize(static_cast<std::size_t>(held) * kAtlasSize, 0);
}

void FontAtlas::Upload() {
    if (dirtyBottom_ <= dirtyTop_ || texture_ == 0) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Full-width rows are sent, so the source needs no row stride: for a band from 64 to 100, 36
    // rows go from byte 65536 on.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, kAtlasSize, dirtyBottom_ - dirtyTop_, GL_RED, GL_UNSIGNED_BYTE,
                    pixels_.data() + static_cast<std::ptrdiff_t>(dirtyTop_) * kAtlasSize);
    dirtyTop_ = kAtlasSize;
    dirtyBottom_ = 0;
}

}  // namespace engine::detail
