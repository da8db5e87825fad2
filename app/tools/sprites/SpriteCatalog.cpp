/*
 * Lists the textures with their sizes and paint functions, and derives the sprite JSON from that
 * list. MakeSprites walks Textures(), so asking for sprites first builds the textures too, and a
 * new texture gets its JSON without further work unless its recipe opts out. Both lists are built
 * once, on first use, and kept. No pixels are painted until Draw is called on a recipe.
 */
#include "sprites/SpriteCatalog.h"

#include "sprites/ArtKit.h"
#include "sprites/ButtonIcons.h"
#include "sprites/ChallengeIcons.h"
#include "sprites/CharacterIcons.h"
#include "sprites/InterfaceArt.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string_view>

namespace sprites {

namespace {

// The recipe, the sheet's JSON and the per-frame rects all use these three values, so they change
// together. 64 frames in 8 columns make 8 rows, a 512 by 512 sheet. The frame count must stay a
// multiple of the columns, since the height comes from an integer division.
constexpr int kCoinFrames = 64;
constexpr int kCoinColumns = 8;
constexpr int kCoinFrame = 64;

// The ordered type keeps keys in the order they were set, so the text follows the code below.
std::string Json(const nlohmann::ordered_json& json) { return json.dump(2) + "\n"; }

std::vector<TextureRecipe> MakeTextures() {
    std::vector<TextureRecipe> t;
    t.push_back({"Coin", 128, 128, DrawCoin});
    t.push_back({"CoinSpin", kCoinFrame * kCoinColumns, kCoinFrame * (kCoinFrames / kCoinColumns),
                 [](Painter& p) { DrawCoinSpin(p, kCoinFrames, kCoinColumns, kCoinFrame); }});
    t.push_back({"Lock", 128, 128, DrawLock});
    t.push_back({"Icon_Pause", 128, 128, DrawPauseIcon});
    for (const ButtonIcon& icon : ButtonIcons()) t.push_back({icon.name, 128, 128, icon.draw});
    t.push_back({"Challenge_Complete", 128, 128, DrawTick});
    t.push_back({"Challenge_IconBackground", 128, 128, DrawBadge});
    t.push_back({"Button_Rounded", 256, 96, [](Painter& p) { DrawButton(p, Hex(0xFFFFFF)); }});
    t.push_back({"Button_RoundedPressed", 256, 96, [](Painter& p) { DrawButtonPressed(p, Hex(0xFFFFFF)); }});
    t.push_back({"Button_Primary", 256, 96, [](Painter& p) { DrawButton(p, Hex(0x3DBE5A)); }});
    t.push_back({"Button_Secondary", 256, 96, [](Painter& p) { DrawButton(p, Hex(0x3A8FE0)); }});
    t.push_back({"Panel_Rounded", 256, 256, [](Painter& p) { DrawPanel(p, Hex(0xFFFFFF)); }});
    t.push_back({"Decor_Bunting", 512, 128, DrawBunting});
    t.push_back({"Decor_FairyLight", 512, 128, DrawFairyLights});
    const struct {
        const char* name;
        GateShape shape;
    } gate[] = {{"Circle", GateShape::Circle}, {"Square", GateShape::Square}, {"Triangle", GateShape::Triangle},
                {"Star", GateShape::Star}};
    for (const auto& s : gate) {
        // Captured by value, because the recipes outlive the local `gate` array.
        const GateShape shape = s.shape;
        t.push_back({fmt::format("Shape_{}", s.name), 128, 128, [shape](Painter& p) { DrawGateShape(p, shape, false); }});
        t.push_back({fmt::format("Shape_{}Mask", s.name), 128, 128, [shape](Painter& p) { DrawGateShape(p, shape, true); }});
    }
    // The challenge list's world looks: white, tinted by each world's colours.
    for (const char* world : {"BurrowbyPark", "Glimmerton"}) {
        // Wrapped in a string_view so that the text is compared and not the pointers.
        const bool scalloped = std::string_view(world) == "Glimmerton";
        // The trailing false turns writesJson off, so MakeSprites passes over this texture.
        t.push_back({fmt::format("ChallengePane_Background_{}", world), 960, 660,
                     [scalloped](Painter& p) { DrawWorldPanel(p, scalloped); }, false});
        t.push_back({fmt::format("ChallengePane_IconBadge_{}", world), 128, 128,
                     [scalloped](Painter& p) { DrawWorldBadge(p, scalloped); }, false});
    }
    for (const ChallengeIcon& icon : ChallengeIcons()) t.push_back({icon.name, 128, 128, icon.draw});
    for (const CharacterLook& look : CharacterLooks()) {
        // Each recipe holds its own copy of the look, not a reference to the loop variable.
        t.push_back({look.name, 256, 256, [look](Painter& p) { DrawCharacterIcon(p, look); }});
    }
    return t;
}

std::vector<SpriteAsset> MakeSprites() {
    std::vector<SpriteAsset> s;
    for (const TextureRecipe& t : SpriteCatalog::Textures()) {
        if (!t.writesJson) continue;
        nlohmann::ordered_json json;
        // For the sheet, the size is that of one frame and not of the whole texture; the frame and
        // column counts tell how to step through it.
        if (t.name == "CoinSpin") {
            json["size"] = {kCoinFrame, kCoinFrame};
            json["frames"] = kCoinFrames;
            json["columns"] = kCoinColumns;
        } else {
            json["size"] = {t.width, t.height};
        }
        s.push_back({t.name, Json(json)});
    }
    // Each spin frame is a sprite of its own too, for lists of sprites shown one after another.
    for (int i = 0; i < kCoinFrames; ++i) {
        nlohmann::ordered_json json;
        json["size"] = {kCoinFrame, kCoinFrame};
        json["texture"] = "CoinSpin";
        // Frames run left to right, then down. Frame 10 is in column 2, row 1, so its rect is
        // {128, 64, 64, 64}.
        json["rect"] = {(i % kCoinColumns) * kCoinFrame, (i / kCoinColumns) * kCoinFrame, kCoinFrame, kCoinFrame};
        // Padding to two digits, CoinSpin_00 to CoinSpin_63, makes the names sort in frame order.
        s.push_back({fmt::format("CoinSpin_{:02}", i), Json(json)});
    }
    // A second sprite on the Panel_Rounded texture, under another name. Its size repeats that
    // recipe's 256 by 256 and has to follow if the recipe changes.
    nlohmann::ordered_json panel;
    panel["size"] = {256, 256};
    panel["texture"] = "Panel_Rounded";
    s.push_back({"Challenge_Background", Json(panel)});
    return s;
}

}  // namespace

// Each call paints on a new, fully transparent Painter, so drawing twice never layers one result
// over the other.
engine::Bitmap TextureRecipe::Draw() const {
    Painter painter(width, height);
    draw(painter);
    return painter.ToBitmap();
}

const std::vector<TextureRecipe>& SpriteCatalog::Textures() {
    // The vector is const once built, so references to it and pointers from FindTexture stay valid
    // while the program runs normally.
    static const std::vector<TextureRecipe> textures = MakeTextures();
    return textures;
}

const std::vector<SpriteAsset>& SpriteCatalog::Sprites() {
    static const std::vector<SpriteAsset> sprites = MakeSprites();
    return sprites;
}

// Compares names exactly, in list order, and gives null when none matches, so callers must check.
const TextureRecipe* SpriteCatalog::FindTexture(const std::string& name) {
    for (const TextureRecipe& t : Textures()) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

}  // namespace sprites
