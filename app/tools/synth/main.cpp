// lanes_synth_tool: writes every sound effect and music track of the game as a WAV file.
// Usage: lanes_synth_tool <output folder>   (the game's copy lives in assets/audio)

#include "synth/Synth.h"

#include "platform/core/Log.h"

#include <filesystem>
#include <string>
#include <system_error>

// Renders each sound in the catalogue, saves it in the given folder and logs its length, size and
// levels. A file that cannot be saved is counted and the loop goes on, so one failure does not
// hold back the others. The exit code is 0 when every save succeeded, 1 when the folder or a file
// failed, and 2 for wrong usage.
int main(int argc, char** argv) {
    using engine::Log;
    if (argc != 2) {
        Log::Error("usage: lanes_synth_tool <output folder>; pass the folder to write the .wav files into, "
                   "for the game: assets/audio");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // Given ec, this reports failure through it instead of throwing; a folder that already exists
    // is not an error.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("lanes_synth_tool: cannot create output folder '{}' ({}); pick a writable folder",
                   folder.string(), ec.message());
        return 1;
    }

    int failures = 0;
    std::size_t totalBytes = 0;
    for (const synth::AssetRecipe& asset : synth::AssetCatalog::All()) {
        const synth::Buffer sound = asset.make();
        const std::string path = (folder / asset.FileName()).string();
        if (!synth::WavFile::Save(path, sound)) {
            ++failures;
            continue;
        }
        const std::size_t bytes = synth::WavFile::Encode(sound).size();
        totalBytes += bytes;
        Log::Info("{:<18} {:7.3f} s {:8} bytes  peak {:6.2f} dBFS  rms {:6.2f} dBFS", asset.FileName(),
                  sound.Duration(), bytes, synth::GainToDb(sound.Peak()), synth::GainToDb(sound.Rms()));
    }
    Log::Info("{} files, {} bytes in {}", synth::AssetCatalog::All().size() - static_cast<std::size_t>(failures),
              totalBytes, folder.string());
    return failures == 0 ? 0 : 1;
}
