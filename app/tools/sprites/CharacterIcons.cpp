/*
 * Draws a portrait from a CharacterLook, which holds everything that differs between characters:
 * four colours and a hair style. DrawCharacterIcon paints from back to front: backdrop, hair
 * behind the head, shoulders, neck, head, ears, features and front hair. Hair is split into two
 * passes because the head has to lie between them. A new style therefore needs a case in
 * FrontHair, and one in BackHair if some of it shows behind the head.
 */
#include "sprites/CharacterIcons.h"

#include "sprites/ArtKit.h"

#include <cmath>

namespace sprites {

namespace {

void BackHair(Painter& p, const CharacterLook& look) {
    const Grid g(p);
    const float w = g(3);
    switch (look.style) {
        // The head spans 32 to 96 and its chin is at 98, so this block shows 4 units at each side
        // and falls below the chin.
        case Hair::Long: FillOutlined(p, Shape::RoundedRect(g(28, 40), g(100, 112), g(26)), look.hair, w); break;
        case Hair::Bun: FillOutlined(p, Shape::Circle(g(64, 22), g(16)), look.hair, w); break;
        case Hair::Curly:
            for (int i = 0; i < 9; ++i) {
                // Nine curls sit 17.5 degrees apart from 200 to 340. With y growing downward, 270
                // degrees is the top, so curl 4 lands at (64, 24).
                const float a = (200.0f + 17.5f * static_cast<float>(i)) * engine::kDeg2Rad;
                FillOutlined(p, Shape::Circle(g(64 + std::cos(a) * 36, 60 + std::sin(a) * 36), g(13)), look.hair, w);
            }
            break;
        default: break;
    }
}

void FrontHair(Painter& p, const CharacterLook& look) {
    const Grid g(p);
    const float w = g(3);
    // The circle loses everything below y = 56, leaving a dome of hair that ends just above the
    // eyes, whose tops are at 58.
    const Shape top = Shape::Circle(g(64, 62), g(35)) - Shape::Rect(g(0, 56), g(128, 128));
    switch (look.style) {
        case Hair::Short:
        case Hair::Bun:
        // The ellipse is off centre and reaches down to 60, which makes a fringe swept to one
        // side.
        case Hair::Long: FillOutlined(p, top | Shape::Ellipse(g(52, 50), {g(22), g(10)}), look.hair, w); break;
        case Hair::Spiky:
            FillOutlined(p, top | Shape::Polygon({g(30, 52), g(36, 18), g(50, 34), g(62, 12), g(74, 32), g(90, 16), g(98, 52)}),
                         look.hair, w);
            break;
        case Hair::Curly:
            for (int i = 0; i < 5; ++i) {
                // Curls of radius 11 stand only 12 units apart, so they overlap into one mass;
                // every second one is 4 units higher.
                FillOutlined(p, Shape::Circle(g(40 + 12 * static_cast<float>(i), 36 + (i % 2 == 0 ? 0.0f : -4.0f)), g(11)),
                             look.hair, w);
            }
            break;
        case Hair::Cap:
            // The crown is the hair dome grown by 2 units, with a brim to the right. It uses the
            // accent colour, so the hair colour plays no part in this style.
            FillOutlined(p, top.Grown(g(2)) | Shape::RoundedRect(g(56, 40), g(112, 50), g(5)), look.accent, w);
            p.Fill(Shape::Circle(g(64, 28), g(4)), Hex(0xFFFFFF));
            break;
    }
}

}  // namespace

const std::vector<CharacterLook>& CharacterLooks() {
    // Values go by position: backdrop, skin, hair, style, accent. Swapping two colours still
    // compiles.
    static const std::vector<CharacterLook> looks = {
        {"CharacterIcon_Pip", Hex(0x7FD1F5), Hex(0xF2C9A0), Hex(0x8A5A2B), Hair::Cap, Hex(0xE8434F)},
        {"CharacterIcon_Bramble", Hex(0x9BD67A), Hex(0xC68E5E), Hex(0x2E1E12), Hair::Curly, Hex(0xF7C531)},
        {"CharacterIcon_Juniper", Hex(0xC6A6F2), Hex(0xF7D8C0), Hex(0xE8743A), Hair::Bun, Hex(0x3DBE5A)},
        {"CharacterIcon_Ottoline", Hex(0xF5A6C6), Hex(0xE0B088), Hex(0xF2D46B), Hair::Long, Hex(0x3A8FE0)},
        {"CharacterIcon_Saffron", Hex(0xF7C46B), Hex(0x9C6A45), Hex(0x1E1A24), Hair::Spiky, Hex(0xA65AD6)},
        {"CharacterIcon_Zephyr", Hex(0x8FE0D0), Hex(0xF4CFB0), Hex(0xD9DDE6), Hair::Short, Hex(0xF28C28)},
    };
    return looks;
}

void DrawCharacterIcon(Painter& p, const CharacterLook& look) {
    const Grid g(p);
    const float w = g(3);
    p.Fill(Shape::Circle(g(64, 64), g(62)), look.backdrop);
    p.Fill(Shape::Ring(g(64, 64), g(59), g(4)), Hex(0xFFFFFF, 0.6f));
    BackHair(p, look);
    // Shoulders in the accent colour, cut by the backdrop's circle.
    p.Fill(Shape::Circle(g(64, 64), g(62)) & Shape::Ellipse(g(64, 124), {g(44), g(28)}).Grown(w), kInk);
    // The outline is made by hand, with a larger ink ellipse underneath. Both are cut to the
    // backdrop after growing, so no ink line runs along the circle's edge.
    p.Fill(Shape::Circle(g(64, 64), g(62)) & Shape::Ellipse(g(64, 124), {g(44), g(28)}), look.accent);
    // The neck overlaps the shoulders below, and the head, drawn next, covers most of it.
    FillOutlined(p, Shape::RoundedRect(g(56, 84), g(72, 100), g(4)), look.skin, w);
    FillOutlined(p, Shape::Ellipse(g(64, 64), {g(32), g(34)}), look.skin, w);
    // The ears are centred about on the head's side edges, at 32 and 96, and lie over them.
    FillOutlined(p, Shape::Circle(g(31, 68), g(7)) | Shape::Circle(g(97, 68), g(7)), look.skin, w);
    p.Fill(Shape::Ellipse(g(52, 64), {g(4.5f), g(6)}) | Shape::Ellipse(g(76, 64), {g(4.5f), g(6)}), kInk);
    // Both glints are shifted the same way, right and up, so the eyes seem lit from one side.
    p.Fill(Shape::Circle(g(53.5f, 62), g(1.6f)) | Shape::Circle(g(77.5f, 62), g(1.6f)), Hex(0xFFFFFF));
    // Angles from 200 to 340 take the lower part of the circle, which gives a smile.
    p.Fill(Shape::Arc(g(64, 74), g(11), g(3.5f), 200, 340), kInk);
    p.Fill(Shape::Circle(g(44, 78), g(6)) | Shape::Circle(g(84, 78), g(6)), Hex(0xFF6F7F, 0.35f));
    FrontHair(p, look);
}

}  // namespace sprites
