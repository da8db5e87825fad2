#pragma once
// AssetFileCheck: loads every engine-level asset file of the asset folder the way the game would —
// clips, controllers, sounds, sprites, materials, texts, the project and build settings — and
// counts each one that does not load. Part of the content check.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetFileCheck {
public:
    // Names ("road/Segment01") of the files under `folder` of the asset root ending in `suffix`,
    // sorted, the suffix taken off.
    static std::vector<std::string> Names(std::string_view folder, std::string_view suffix);

    // Every check below; returns the number of faults (each already logged, naming the file).
    static int CheckAll();

    static int CheckSettings();
    static int CheckAnimations();
    static int CheckSounds();
    static int CheckSprites();
    static int CheckMaterials();
    static int CheckTexts();
};

}  // namespace engine
