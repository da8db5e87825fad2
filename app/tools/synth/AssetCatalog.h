#pragma once
// AssetCatalog: every audio asset the game ships, by file name, with the recipe that makes it.

#include "synth/Buffer.h"

#include <span>
#include <string>
#include <string_view>

namespace synth {

enum class AssetKind { Effect, Music };

struct AssetRecipe {
    std::string_view name;  // file name without ".wav"
    AssetKind kind = AssetKind::Effect;
    Buffer (*make)() = nullptr;

    std::string FileName() const { return std::string(name) + ".wav"; }
};

class AssetCatalog {
public:
    static std::span<const AssetRecipe> All();
    // None when no asset has that name.
    static const AssetRecipe* Find(std::string_view name);
};

}  // namespace synth
