#pragma once
// GeneratedAudio: each catalog asset synthesized once per test run and shared by the suites.

#include "synth/Synth.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace synth::test {

struct Generated {
    Buffer buffer;
    std::vector<std::uint8_t> wav;  // exactly what the tool writes
};

inline const Generated& GeneratedAsset(const AssetRecipe& recipe) {
    static std::map<std::string, Generated, std::less<>> cache;
    auto it = cache.find(recipe.name);
    if (it == cache.end()) {
        Buffer b = recipe.make();
        std::vector<std::uint8_t> wav = WavFile::Encode(b);
        it = cache.emplace(std::string(recipe.name), Generated{std::move(b), std::move(wav)}).first;
    }
    return it->second;
}

}  // namespace synth::test
