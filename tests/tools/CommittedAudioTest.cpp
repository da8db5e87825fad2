/*
 * Keeps the audio folder and the synthesizer's catalog in step. One test goes from catalog to disk
 * and wants identical bytes, the other goes from disk to catalog and wants no extra .wav files.
 * Either can fail after a recipe is changed or removed without updating the folder.
 */
#include "GeneratedAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace synth {
namespace {

std::filesystem::path AudioFolder() {
    // A variable that is set but empty counts as unset, and the compiled-in folder is used.
    const char* env = std::getenv("LANES_ASSET_DIR");
    return std::filesystem::path(env && *env ? env : LANES_SOURCE_ASSET_DIR) / "audio";
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kFix = "; regenerate with: lanes_synth_tool assets/audio";

TEST(CommittedAudioTest, EveryFileIsWhatTheSynthesizerMakesNow) {
    const std::filesystem::path folder = AudioFolder();
    for (const AssetRecipe& a : AssetCatalog::All()) {
        const std::filesystem::path path = folder / a.FileName();
        // A missing file ends the test at once, while stale files are reported one after another.
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing" << kFix;
        // NOTE: compared as booleans so a mismatch does not print a megabyte of bytes.
        EXPECT_TRUE(ReadAll(path) == test::GeneratedAsset(a).wav) << path << " is stale" << kFix;
    }
}

TEST(CommittedAudioTest, NoFileIsLeftOverFromARemovedSound) {
    std::set<std::string> known;
    for (const AssetRecipe& a : AssetCatalog::All()) known.insert(a.FileName());
    // Throws if the folder does not exist, which googletest reports as a failure.
    for (const auto& entry : std::filesystem::directory_iterator(AudioFolder())) {
        if (entry.path().extension() != ".wav") continue;
        EXPECT_TRUE(known.count(entry.path().filename().string()))
            << entry.path() << " is not made by the synthesizer; delete it or add its recipe";
    }
}

}  // namespace
}  // namespace synth
