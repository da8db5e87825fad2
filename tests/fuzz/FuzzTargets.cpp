/*
 * Feeds raw bytes to the code that reads JSON assets and save files and ignores what comes back,
 * since only getting through the calls matters here. Both targets call Quiet first, which prepares
 * one engine for the whole process. Each then removes the objects or files it made, so that one
 * input does not leave them behind for the next.
 */
#include "FuzzTargets.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneAsset.h"
#include "platform/scene/SceneTypes.h"
#include "platform/sqlite/SqliteStore.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

namespace {

// The keys the game reads, as ints and as texts.
constexpr std::string_view kKeys[] = {"player_prefs_coin", "player_prefs_top_score", "player_prefs_challenge_rank",
                                      "player_prefs_selected_character", "player_prefs_purchased_characters"};

// Prefabs are built into a world, which an engine provides; one serves every input.
void Quiet() {
    // Both statics are initialised on the first call only, in this order, so the engine exists
    // before the scene types are registered.
    static engine::Engine engine;
    static const bool once = [] {
        engine::Log::SetConsoleEnabled(false);
        engine::RegisterSceneTypes();
        return true;
    }();
    (void)once;
}

}  // namespace

void JsonAsset(const std::uint8_t* data, std::size_t size) {
    Quiet();
    // The view carries its length because the input has no terminating null and may contain null
    // bytes.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto json = engine::ParseJson(text, "fuzz/Input.json");
    if (!json) return;
    (void)engine::JsonExcerpt(*json);
    (void)engine::SceneAsset::FromJson("Input", *json, "scenes/Input.json");
    const auto prefab = engine::Prefab::FromJson("Input", *json, "prefabs/Input.json");
    if (!prefab) return;
    engine::GameObject* scratch = engine::GameObject::Create("FuzzScratch");
    // Made inactive before it becomes the parent, so the prefab is built beneath an inactive
    // object.
    scratch->SetActive(false);
    engine::InstantiateOptions options;
    options.parent = &scratch->transform();
    const engine::InstantiateResult built = engine::InstantiateChecked(*prefab, options);
    (void)built;
    // Takes the objects built beneath it along. The engine lives on between inputs, so they would
    // otherwise pile up.
    engine::Object::DestroyImmediate(scratch);
}

void SaveFile(const std::uint8_t* data, std::size_t size) {
    Quiet();
    // The process id keeps fuzzers running side by side out of each other's folder. Within one
    // process the path repeats, and the removal up front also clears what an interrupted run left
    // behind.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lanes-fuzz-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / engine::SqliteStore::kFileName;
    {
        // The inner block closes the stream, so the bytes are written out before the store opens
        // the file.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        auto store = engine::SqliteStore::Open(file, std::chrono::milliseconds(0));
        // Each key is read both ways, because the input decides what is stored under it. The reads
        // come before SetInt so that they meet the input's own values.
        for (const std::string_view key : kKeys) {
            (void)store->GetInt(key, 0);
            (void)store->GetString(key, "");
        }
        store->SetInt("player_prefs_coin", 1);
        (void)store->Flush();
        (void)store->UnsavedChanges();
    }
    std::filesystem::remove_all(folder);
}

}  // namespace fuzz
