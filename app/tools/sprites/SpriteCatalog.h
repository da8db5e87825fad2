#pragma once
// SpriteCatalog: every picture of the game the sprite tool draws — the textures (PNG files) with
// how each is painted, and the sprite assets (JSON) that show them, whole or a rect of them.

#include "sprites/Painter.h"

#include <functional>
#include <string>
#include <vector>

namespace sprites {

struct TextureRecipe {
    std::string name;  // sprites/<name>.png
    int width = 0;
    int height = 0;
    std::function<void(Painter&)> draw;
    // False when the sprite's JSON is written by hand elsewhere and only the picture is drawn here.
    bool writesJson = true;

    std::string FileName() const { return name + ".png"; }
    engine::Bitmap Draw() const;
};

struct SpriteAsset {
    std::string name;  // sprites/<name>.json
    std::string json;  // exactly the file's text

    std::string FileName() const { return name + ".json"; }
};

class SpriteCatalog {
public:
    static const std::vector<TextureRecipe>& Textures();
    static const std::vector<SpriteAsset>& Sprites();
    static const TextureRecipe* FindTexture(const std::string& name);
};

}  // namespace sprites
