#pragma once
// TextDrawer: lays styled pieces of text (and inline picture boxes) out in a rect — word wrap,
// alignment, line spacing — and adds their glyph quads to the UI batch.

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine::detail {

class FontAtlas;
class UIBatch;
struct Glyph;

struct TextPiece {
    std::string_view text;
    bool sprite = false;      // an inline picture: a box of `spriteAspect` × the size
    float spriteAspect = 1.0f;
    GLuint spriteTexture = 0;  // none: the box is drawn in the text colour
    Vector2 spriteUv0{0, 0};   // texture uvs of the picture's top-left and bottom-right
    Vector2 spriteUv1{1, 1};
    float size = 36.0f;       // points; one point is one unit of the rect's space
    Color color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    Color outlineColor{0, 0, 0, 0};  // drawn round each glyph while opaque enough and wide
    float outlineWidth = 0.0f;       // points
    Color shadowColor{0, 0, 0, 0};
    Vector2 shadowOffset{0, 0};      // points, y up
};

struct TextBlock {
    Rect rect;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wordWrap = true;
    float lineSpacing = 1.0f;
};

class TextDrawer {
public:
    explicit TextDrawer(FontAtlas& atlas);

    // `toScreen` maps the rect's space to screen pixels.
    void Draw(std::span<const TextPiece> pieces, const TextBlock& block, const Matrix4& toScreen, UIBatch& out);
    // Width of the widest line and height of all lines, laid out as Draw would.
    Vector2 Measure(std::span<const TextPiece> pieces, const TextBlock& block);
    // The lines of the last Draw or Measure.
    int lineCount() const { return static_cast<int>(lines_.size()); }

private:
    struct Item {
        float x = 0;
        float advance = 0;
        int piece = 0;
        const Glyph* glyph = nullptr;
        bool space = false;
        bool newline = false;
    };
    struct Line {
        int first = 0;
        int end = 0;
        float width = 0;
        float size = 0;
    };

    float Layout(std::span<const TextPiece> pieces, const TextBlock& block);
    void BuildItems(std::span<const TextPiece> pieces);
    void BreakLines(std::span<const TextPiece> pieces, float width, bool wrap);
    // Shadows under every outline, outlines under every fill, so no rim covers a neighbour glyph.
    enum class Layer { Shadow, Outline, Fill };
    void EmitLine(const Line& line, std::span<const TextPiece> pieces, float x0, float baseline, const Matrix4& m,
                  Layer layer, UIBatch& out);
    void EmitGlyph(const Glyph& g, const TextPiece& piece, float left, float baseline, const Vector2& shift,
                   const Color& color, const Matrix4& m, UIBatch& out) const;
    void Box(float x0, float y0, float x1, float y1, const Color& color, const Matrix4& m, UIBatch& out) const;

    FontAtlas& atlas_;
    std::vector<Item> items_;
    std::vector<Line> lines_;
};

}  // namespace engine::detail
