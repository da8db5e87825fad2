// lanes_font_bake: bakes the glyph atlas of the browser build, which has no FreeType: every
// character the game's content can show, rasterised by the desktop's FreeType at the renderer's
// base size from the display font (Comfortaa Bold), with DejaVu Sans lending the glyphs it lacks,
// as a picture (Comfortaa-Bold.png) and its metrics (Comfortaa-Bold.json).
//   lanes_font_bake [--font FILE] [--fallback FILE] [--assets DIR] [--out DIR]

#include "platform/gles/GlesRenderer.h"
#include "platform/gles/detail/FontAtlas.h"
#include "platform/image/PngWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::detail::FontAtlas;

// Decodes UTF-8, skipping malformed bytes.
void AddCodepoints(const std::string& text, std::set<std::uint32_t>& out) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            ++i;
            continue;
        }
        std::uint32_t cp = length == 1 ? lead : lead & (0xffu >> (length + 1));
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3fu);
        if (cp >= 0x20) out.insert(cp);
        i += static_cast<std::size_t>(length);
    }
}

// Printable ASCII and Latin-1 (what a player's name or a number can hold), and every character
// in the content's text.
std::set<std::uint32_t> Codepoints(const fs::path& assets) {
    std::set<std::uint32_t> codepoints;
    for (std::uint32_t cp = 0x20; cp < 0x7f; ++cp) codepoints.insert(cp);
    for (std::uint32_t cp = 0xa0; cp <= 0xff; ++cp) codepoints.insert(cp);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        const fs::path& p = entry.path();
        if (entry.is_regular_file() && (p.extension() == ".json" || p.extension() == ".txt")) files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        AddCodepoints(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), codepoints);
    }
    return codepoints;
}

int Bake(const fs::path& font, const fs::path& fallback, const fs::path& assets, const fs::path& out) {
    FontAtlas atlas;
    if (!atlas.Load(font, fallback)) {
        std::fprintf(stderr, "lanes_font_bake: cannot open %s; install fonts-comfortaa (scripts/install-deps.sh) or pass --font\n",
                     font.string().c_str());
        return 1;
    }
    nlohmann::json glyphs = nlohmann::json::array();
    int missing = 0;
    for (const std::uint32_t cp : Codepoints(assets)) {
        const engine::detail::Glyph* g = atlas.Find(cp);
        if (!g) {
            ++missing;
            continue;
        }
        constexpr float size = FontAtlas::kAtlasSize;
        glyphs.push_back({cp, std::lround(g->u0 * size), std::lround(g->v0 * size), g->width, g->height, g->bearingX,
                          g->bearingY, g->advance});
    }
    // The atlas holds the rows in use; the picture is the whole square, clear below them.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(FontAtlas::kAtlasSize) * FontAtlas::kAtlasSize * 4, 0);
    for (std::size_t i = 0; i < atlas.pixels().size(); ++i) std::fill_n(rgba.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, atlas.pixels()[i]);
    fs::create_directories(out);
    const std::string name = font.stem().string();
    if (!engine::PngWriter::Write(out / (name + ".png"), FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, rgba,
                                  engine::PngCompression::Deflate)) {
        return 1;
    }
    const nlohmann::json metrics = {{"font", font.filename().string()}, {"baseSize", FontAtlas::kBaseSize},
                                    {"atlasSize", FontAtlas::kAtlasSize}, {"ascender", atlas.ascender()},
                                    {"lineHeight", atlas.lineHeight()}, {"glyphs", glyphs}};
    std::ofstream json(out / (name + ".json"), std::ios::binary | std::ios::trunc);
    json << metrics.dump() << '\n';
    if (!json) {
        std::fprintf(stderr, "lanes_font_bake: cannot write %s\n", (out / (name + ".json")).string().c_str());
        return 1;
    }
    std::printf("baked %zu glyphs of %s, with %s for those it lacks (%d in neither) into %s\n", glyphs.size(),
                font.string().c_str(), fallback.string().c_str(), missing, out.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The browser shows the desktop's display font; DejaVu Sans holds what Comfortaa lacks (arrows, the ×).
    fs::path font = engine::GlesRenderer::kDisplayFont;
    fs::path fallback = engine::GlesRenderer::kFallbackFont;
    fs::path assets = "assets";
    fs::path out = "assets/fonts";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--font") font = argv[i + 1];
        else if (flag == "--fallback") fallback = argv[i + 1];
        else if (flag == "--assets") assets = argv[i + 1];
        else if (flag == "--out") out = argv[i + 1];
        else {
            std::fprintf(stderr, "lanes_font_bake: unknown flag %s\nusage: lanes_font_bake [--font FILE] [--fallback FILE] [--assets DIR] [--out DIR]\n", argv[i]);
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "lanes_font_bake: %s needs a value\n", argv[argc - 1]);
        return 2;
    }
    return Bake(font, fallback, assets, out);
}
