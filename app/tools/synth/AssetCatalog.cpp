/*
 * Ties each audio asset's name to the function that makes its samples, in one constant table. All
 * and Find hand out views into that static table, so callers don't own or free what they get.
 * Listing or finding an asset renders nothing; that happens when the caller invokes `make`.
 */
#include "synth/AssetCatalog.h"

#include "synth/MusicTracks.h"
#include "synth/SoundEffects.h"

namespace synth {

namespace {

using FX = SoundEffects;

// `make` takes no arguments, so captureless lambdas, which convert to plain function pointers, fix
// the variant number. Variants count from 0 but names from 1: coin_2 is Coin(1).
constexpr AssetRecipe kAssets[] = {
    {"menu_theme", AssetKind::Music, &MusicTracks::MenuTheme},
    {"run_theme", AssetKind::Music, &MusicTracks::RunTheme},
    {"jump", AssetKind::Effect, [] { return FX::Jump(0); }},
    {"jump_2", AssetKind::Effect, [] { return FX::Jump(1); }},
    {"land", AssetKind::Effect, &FX::Land},
    {"slide", AssetKind::Effect, &FX::Slide},
    {"slam", AssetKind::Effect, &FX::Slam},
    {"lane_change", AssetKind::Effect, [] { return FX::LaneChange(0); }},
    {"lane_change_2", AssetKind::Effect, [] { return FX::LaneChange(1); }},
    {"whoosh", AssetKind::Effect, &FX::Whoosh},
    {"coin", AssetKind::Effect, [] { return FX::Coin(0); }},
    {"coin_2", AssetKind::Effect, [] { return FX::Coin(1); }},
    {"coin_3", AssetKind::Effect, [] { return FX::Coin(2); }},
    {"pickup", AssetKind::Effect, &FX::Pickup},
    {"pop", AssetKind::Effect, &FX::Pop},
    {"boost", AssetKind::Effect, &FX::Boost},
    {"crash", AssetKind::Effect, &FX::Crash},
    {"click", AssetKind::Effect, &FX::Click},
    {"rewind", AssetKind::Effect, &FX::Rewind},
    {"start_run", AssetKind::Effect, &FX::StartRun},
};

}  // namespace

std::span<const AssetRecipe> AssetCatalog::All() { return kAssets; }

const AssetRecipe* AssetCatalog::Find(std::string_view name) {
    for (const AssetRecipe& a : kAssets) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

}  // namespace synth
