/*
 * Finds asset files by folder and suffix, loads them through the engine's own loaders and adds up
 * the faults. Names turns a folder into sorted asset names, LoadEach tries one asset type over
 * such a list, and CheckAll sums the separate checks. Settings and texts have checks of their own,
 * because they also test scene references and text encoding. The checks keep no state between
 * them, so each can also run alone.
 */
#include "platform/app/AssetFileCheck.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

constexpr std::string_view kControllerSuffix = ".controller";

// Loads each named asset of type T; a name that gives nothing is a fault (the loader said why,
// or this says that it gave nothing).
template <class T>
int LoadEach(const std::vector<std::string>& names, std::string_view folder, std::string_view extension) {
    // The loader gets only the name; folder and extension just complete the path in the message.
    int faults = 0;
    for (const std::string& name : names) {
        if (Resources::Load<T>(name)) continue;
        Log::Error("{}/{}{}: the file does not load; fix it or remove it", folder, name, extension);
        ++faults;
    }
    return faults;
}

// Strict UTF-8: what a label can show.
bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length: 0xC3 shifted right by 5 is 6, so two
        // bytes. A continuation byte such as 0x80 matches no pattern and gives 0, which is
        // refused.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
        // Checked before the inner loop, so a sequence cut off at the end of the text is never
        // read past it.
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            // Each following byte must have 10 as its top two bits.
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

std::vector<std::string> AssetFileCheck::Names(std::string_view folder, std::string_view suffix) {
    std::vector<std::string> names;
    const std::filesystem::path root = Resources::Root() / std::string(folder);
    std::error_code ec;
    // A missing folder gives an empty list, and so no faults, since an asset folder need not hold
    // every kind of asset.
    if (!std::filesystem::is_directory(root, ec)) return names;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // The generic form has forward slashes on every platform, so names from subfolders look
        // the same everywhere.
        const std::string rel = std::filesystem::relative(it->path(), root, ec).generic_string();
        // A file called just ".json" is left out too, as its name would be empty once the suffix
        // is gone.
        if (!it->is_regular_file() || rel.size() <= suffix.size() || !rel.ends_with(suffix)) continue;
        names.push_back(rel.substr(0, rel.size() - suffix.size()));
    }
    // Directory iteration has no fixed order; sorting keeps the log order the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

int AssetFileCheck::CheckAll() {
    // A plain sum, so faults in one check do not keep the others from running.
    return CheckSettings() + CheckAnimations() + CheckSounds() + CheckSprites() + CheckMaterials() + CheckTexts();
}

int AssetFileCheck::CheckSettings() {
    int faults = LoadProjectSettings() ? 0 : 1;
    const std::vector<std::string> scenes = SceneManager::BuildScenes();
    if (scenes.empty()) {
        Log::Error("scenes/BuildSettings.json lists no scenes; the game starts its first one, so list the game scene "
                   "first, as {{\"scenes\": [\"CycleTest\", \"Transition\"]}}");
        ++faults;
    }
    for (size_t i = 0; i < scenes.size(); ++i) {
        // An empty entry is passed over but still takes up its index, so the number in the message
        // is the position in the list BuildScenes returned.
        if (scenes[i].empty() || Resources::Locate("scenes", scenes[i], ".json")) continue;
        Log::Error("scenes/BuildSettings.json: scenes[{}] names '{}', but there is no scenes/{}.json; add the scene "
                   "or fix the name",
                   i, scenes[i], scenes[i]);
        ++faults;
    }
    return faults;
}

int AssetFileCheck::CheckAnimations() {
    std::vector<std::string> clips;
    std::vector<std::string> controllers;
    for (std::string& name : Names("animations", ".json")) {
        // Names has already taken off ".json", so "Runner.controller.json" arrives as
        // "Runner.controller" and goes to the controllers as "Runner"; anything else is taken for
        // a clip.
        if (name.ends_with(kControllerSuffix)) {
            controllers.push_back(name.substr(0, name.size() - kControllerSuffix.size()));
        } else {
            clips.push_back(std::move(name));
        }
    }
    return LoadEach<AnimationClip>(clips, "animations", ".json") +
           LoadEach<AnimatorController>(controllers, "animations", ".controller.json");
}

int AssetFileCheck::CheckSounds() { return LoadEach<AudioClip>(Names("audio", ".wav"), "audio", ".wav"); }

int AssetFileCheck::CheckSprites() { return LoadEach<Sprite>(Names("sprites", ".json"), "sprites", ".json"); }

int AssetFileCheck::CheckMaterials() {
    return LoadEach<Material>(Names("materials", ".json"), "materials", ".json");
}

int AssetFileCheck::CheckTexts() {
    int faults = 0;
    for (const std::string& name : Names("text", ".txt")) {
        const std::optional<std::string> text = Resources::LoadText(name);
        if (!text) {
            Log::Error("text/{}.txt: the file cannot be read; check its permissions", name);
            ++faults;
        } else if (!IsUtf8(*text)) {
            // Reached only for text that could be read, so one file counts at most one fault.
            Log::Error("text/{}.txt: the text is not UTF-8, so labels cannot show it; save it as UTF-8", name);
            ++faults;
        }
    }
    return faults;
}

}  // namespace engine
