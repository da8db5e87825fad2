// lanes_sprite_tool: draws every picture of the game and writes it as PNG, with its sprite JSON.
// Usage: lanes_sprite_tool <output folder>   (the game's copy lives in assets/sprites)

#include "sprites/SpriteCatalog.h"

#include "platform/core/Log.h"
#include "platform/image/PngWriter.h"

#include <filesystem>
#include <fstream>
#include <system_error>

// Makes the folder, then writes the textures and after them the sprite JSON. A failed write is
// logged and counted but doesn't stop the run, so one run reports every file that failed this way.
// Exit code 2 means wrong arguments, 1 a folder or file that could not be written, 0 neither.
int main(int argc, char** argv) {
    using engine::Log;
    if (argc != 2) {
        Log::Error("usage: lanes_sprite_tool <output folder>; pass the folder to write the .png and .json files "
                   "into, for the game: assets/sprites");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing; a folder that
    // already exists is not an error.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("lanes_sprite_tool: cannot create output folder '{}' ({}); pick a writable folder", folder.string(),
                   ec.message());
        return 1;
    }
    int failures = 0;
    std::size_t bytes = 0;
    for (const sprites::TextureRecipe& t : sprites::SpriteCatalog::Textures()) {
        const engine::Bitmap bitmap = t.Draw();
        const auto png = engine::PngWriter::Encode(bitmap.width, bitmap.height, bitmap.rgba, engine::PngCompression::Deflate);
        // Binary mode keeps newline bytes in the PNG data from being translated on Windows.
        std::ofstream out(folder / t.FileName(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // A stream that failed to open stays failed through the write, so this one test catches
        // both cases.
        if (!out) {
            Log::Error("lanes_sprite_tool: cannot write '{}'; check that the folder is writable",
                       (folder / t.FileName()).string());
            ++failures;
            continue;
        }
        bytes += png.size();
    }
    for (const sprites::SpriteAsset& s : sprites::SpriteCatalog::Sprites()) {
        std::ofstream out(folder / s.FileName(), std::ios::binary | std::ios::trunc);
        out << s.json;
        if (!out) {
            Log::Error("lanes_sprite_tool: cannot write '{}'; check that the folder is writable",
                       (folder / s.FileName()).string());
            ++failures;
        }
    }
    // The counts are the catalog's sizes and stay the same when a write fails, while `bytes`
    // leaves out pictures whose write was reported as failed.
    Log::Info("{} pictures ({} bytes) and {} sprite assets in {}", sprites::SpriteCatalog::Textures().size(), bytes,
              sprites::SpriteCatalog::Sprites().size(), folder.string());
    return failures == 0 ? 0 : 1;
}
