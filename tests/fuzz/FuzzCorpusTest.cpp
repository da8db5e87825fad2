// The finds of the fuzzers, kept as a corpus and replayed in every build: each input must be
// read without a crash, a hang or a sanitizer report (under the ASan build).

#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Corpus(const char* target) {
    const fs::path folder = fs::path(LANES_FUZZ_CORPUS) / target;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void Replay(const char* target, const std::function<void(const std::uint8_t*, std::size_t)>& run) {
    const std::vector<fs::path> files = Corpus(target);
    ASSERT_FALSE(files.empty()) << "no corpus for " << target << " under " << LANES_FUZZ_CORPUS;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

TEST(FuzzCorpusTest, JsonAssetFindsReadSafely) { Replay("json", fuzz::JsonAsset); }

TEST(FuzzCorpusTest, SaveFileFindsReadSafely) { Replay("save", fuzz::SaveFile); }

}  // namespace
