/*
 * Lays out styled text and turns it into quads for the UI batch. Layout first flattens the pieces
 * into items, one per codepoint or inline picture, then breaks these into lines that index the
 * item list. Draw walks the lines once per layer, while Measure uses the same layout without
 * emitting anything. Items refer to their piece by index, so one span of pieces must serve the
 * whole call. Both lists are members reused between calls, and y grows upwards throughout.
 */
#include "platform/gles/detail/TextDrawer.h"

#include "platform/gles/detail/FontAtlas.h"
#include "platform/gles/detail/UIBatch.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// Decodes one UTF-8 sequence at `i` (advancing it); a broken byte reads as U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
    // Needs `i` inside the string. At least one byte is consumed, which is what lets the loop in
    // BuildItems end.
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes. C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    std::uint32_t cp = c & (0x3Fu >> extra);
    while (extra-- > 0) {
        // The byte that breaks a sequence is not consumed, so it is decoded by itself next: E2
        // followed by 41 reads as U+FFFD and then 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    }
    return cp;
}

Vector2 Apply(const Matrix4& m, float x, float y) {
    const Vector4 p = m * Vector4(x, y, 0.0f, 1.0f);
    return {p.x, p.y};
}

// Glyph metrics are in units of the atlas's base size; metric × piece size × kScale gives points.
constexpr float kScale = 1.0f / static_cast<float>(FontAtlas::kBaseSize);

// Rims and shadows fade with the text they belong to.
bool HasOutline(const TextPiece& p) { return p.outlineWidth > 0.0f && p.outlineColor.a > 0.0f; }
bool HasShadow(const TextPiece& p) {
    return p.shadowColor.a > 0.0f && (p.shadowOffset.x != 0.0f || p.shadowOffset.y != 0.0f);
}
// The rim's stamps overlap (about four at a point), so each gets the alpha that four of them
// compound to; otherwise a fading label's rim would stay solid round its fading letters.
Color OutlineColor(const TextPiece& p) {
    // At a = 0.5 each stamp gets 1 - 0.5^0.25, about 0.159, and four of them compound back to 0.5.
    // The clamp keeps the base of the power from going negative.
    const float a = Clamp01(p.outlineColor.a * p.color.a);
    return {p.outlineColor.r, p.outlineColor.g, p.outlineColor.b, 1.0f - std::pow(1.0f - a, 0.25f)};
}
Color ShadowColor(const TextPiece& p) {
    return {p.shadowColor.r, p.shadowColor.g, p.shadowColor.b, p.shadowColor.a * p.color.a};
}

}  // namespace

// The atlas is held by reference and must outlive the drawer.
TextDrawer::TextDrawer(FontAtlas& atlas) : atlas_(atlas) {
    items_.reserve(512);
    lines_.reserve(32);
}

void TextDrawer::BuildItems(std::span<const TextPiece> pieces) {
    items_.clear();
    for (int p = 0; p < static_cast<int>(pieces.size()); ++p) {
        const TextPiece& piece = pieces[static_cast<std::size_t>(p)];
        if (piece.sprite) {
            // A picture counts as one unbreakable character: size 36 with aspect 1.5 advances 54
            // points.
            items_.push_back({0, piece.size * piece.spriteAspect, p, nullptr, false, false});
            continue;
        }
        for (std::size_t i = 0; i < piece.text.size();) {
            const std::uint32_t cp = NextCodepoint(piece.text, i);
            Item item;
            item.piece = p;
            item.newline = cp == '\n';
            // A tab allows a line break and takes the glyph and width of a single space.
            item.space = cp == ' ' || cp == '\t';
            if (!item.newline) {
                item.glyph = atlas_.Find(cp == '\t' ? ' ' : cp);
                // A codepoint without a glyph keeps its item but takes no width.
                item.advance = item.glyph ? item.glyph->advance * piece.size * kScale : 0.0f;
            }
            items_.push_back(item);
        }
    }
}

void TextDrawer::BreakLines(std::span<const TextPiece> pieces, float width, bool wrap) {
    lines_.clear();
    const int count = static_cast<int>(items_.size());
    int start = 0;
    // A start equal to the item count is allowed so that a trailing line feed still opens an empty
    // last line, and text with no items still yields one line.
    while (start <= count) {
        Line line{start, start, 0.0f, 0.0f};
        float x = 0.0f;
        int breakAt = -1;
        int i = start;
        for (; i < count; ++i) {
            Item& item = items_[static_cast<std::size_t>(i)];
            if (item.newline) break;
            // Spaces never cause a wrap, so they may hang past the edge, and a word with no space
            // before it on the line overflows rather than being split. With width 100 and advances
            // of 20, "aaa bbb" overflows at the second b, and the line goes back to end after the
            // space. Since breakAt is beyond start, each wrap makes progress; the items handed
            // back get a new x on the next line.
            if (wrap && i > start && !item.space && x + item.advance > width && breakAt > start) {
                i = breakAt;
                break;
            }
            item.x = x;
            x += item.advance;
            if (item.space) breakAt = i + 1;
        }
        line.end = i;
        for (int k = line.first; k < line.end; ++k) {
            const Item& item = items_[static_cast<std::size_t>(k)];
            line.size = std::max(line.size, pieces[static_cast<std::size_t>(item.piece)].size);
            // Trailing spaces are left out of the width, so they do not push centred or
            // right-aligned text aside.
            if (!item.space) line.width = item.x + item.advance;
        }
        // An empty line takes its height from its own line feed, from the last item when it lies
        // past the end, or from the first piece when there are no items.
        if (line.size == 0.0f) {
            const int near = std::min(line.first, count - 1);
            line.size = near >= 0 ? pieces[static_cast<std::size_t>(items_[static_cast<std::size_t>(near)].piece)].size
                                  : (pieces.empty() ? 0.0f : pieces.front().size);
        }
        lines_.push_back(line);
        // A line feed is consumed; a wrap restarts at the word after the space.
        start = (i < count && items_[static_cast<std::size_t>(i)].newline) ? i + 1 : i;
        if (i >= count) break;
    }
}

// All four corners sample the same atlas point, so the quad comes out in one even colour.
void TextDrawer::Box(float x0, float y0, float x1, float y1, const Color& color, const Matrix4& m, UIBatch& out) const {
    const Vector2 corners[4] = {Apply(m, x0, y0), Apply(m, x1, y0), Apply(m, x1, y1), Apply(m, x0, y1)};
    const Vector2 white{atlas_.whiteU(), atlas_.whiteV()};
    out.AddQuad(corners, white, white, color);
}

void TextDrawer::EmitGlyph(const Glyph& g, const TextPiece& piece, float left, float baseline, const Vector2& shift,
                           const Color& color, const Matrix4& m, UIBatch& out) const {
    const float s = piece.size * kScale;
    const float gx = left + g.bearingX * s + shift.x;
    const float top = baseline + g.bearingY * s + shift.y;
    const float bottom = top - g.height * s;
    // The slant moves only the top edge, by a fifth of the glyph's height: a glyph 20 points tall
    // leans 4 to the right.
    const float shear = piece.italic ? (top - bottom) * 0.2f : 0.0f;
    const int passes = piece.bold ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // Bold is a second copy shifted by 3.5% of the size, 1.26 points at size 36. The item's
        // advance does not grow with it.
        const float dx = static_cast<float>(pass) * piece.size * 0.035f;
        const Vector2 corners[4] = {Apply(m, gx + dx, bottom), Apply(m, gx + dx + g.width * s, bottom),
                                    Apply(m, gx + dx + g.width * s + shear, top), Apply(m, gx + dx + shear, top)};
        // Corners run from the bottom left while v counts down the atlas, hence v1 comes first.
        out.AddQuad(corners, {g.u0, g.v1}, {g.u1, g.v0}, color);
    }
}

void TextDrawer::EmitLine(const Line& line, std::span<const TextPiece> pieces, float x0, float baseline,
                          const Matrix4& m, Layer layer, UIBatch& out) {
    // The outline is the glyph stamped round its place in eight directions.
    static constexpr float kRing[8][2] = {{1, 0}, {0.7071f, 0.7071f}, {0, 1}, {-0.7071f, 0.7071f},
                                          {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
    for (int k = line.first; k < line.end; ++k) {
        const Item& item = items_[static_cast<std::size_t>(k)];
        const TextPiece& piece = pieces[static_cast<std::size_t>(item.piece)];
        const float left = x0 + item.x;
        // Glyphs without width, such as a space, emit no quad, but the fill layer still draws
        // their underline and strikethrough.
        const bool glyph = !piece.sprite && item.glyph && item.glyph->width > 0.0f;
        if (layer == Layer::Shadow) {
            if (glyph && HasShadow(piece)) {
                EmitGlyph(*item.glyph, piece, left, baseline, piece.shadowOffset, ShadowColor(piece), m, out);
            }
            continue;
        }
        if (layer == Layer::Outline) {
            if (glyph && HasOutline(piece)) {
                const Color rim = OutlineColor(piece);
                for (const auto& d : kRing) {
                    EmitGlyph(*item.glyph, piece, left, baseline,
                              {d[0] * piece.outlineWidth, d[1] * piece.outlineWidth}, rim, m, out);
                }
            }
            continue;
        }
        if (piece.sprite) {
            // The picture box stands one fifth below the baseline: at size 40 it runs from -8 to
            // +32.
            const float bottom = baseline - piece.size * 0.2f;
            const float top = baseline + piece.size * 0.8f;
            if (piece.spriteTexture != 0) {
                // Pictures keep their own colours; the text only lends its opacity.
                const Vector2 corners[4] = {Apply(m, left, bottom), Apply(m, left + item.advance, bottom),
                                            Apply(m, left + item.advance, top), Apply(m, left, top)};
                // The texture has to be chosen before the quad is added, because the batch assigns
                // a quad to the run current at that moment.
                out.UseSpriteTexture(piece.spriteTexture);
                out.AddQuad(corners, {piece.spriteUv0.x, piece.spriteUv1.y}, {piece.spriteUv1.x, piece.spriteUv0.y},
                            Color(1.0f, 1.0f, 1.0f, piece.color.a), true);
            } else {
                Box(left, bottom, left + item.advance, top, piece.color, m, out);
            }
        } else if (glyph) {
            EmitGlyph(*item.glyph, piece, left, baseline, {0, 0}, piece.color, m, out);
        }
        // Bars are at least one point thick: size 10 would give 0.6. Each item draws its own
        // stretch over its full advance, so neighbouring stretches meet.
        const float thickness = std::max(piece.size * 0.06f, 1.0f);
        if (piece.strikethrough) {
            const float y = baseline + piece.size * 0.28f;
            Box(left, y, left + item.advance, y + thickness, piece.color, m, out);
        }
        if (piece.underline) {
            const float y = baseline - piece.size * 0.12f;
            Box(left, y - thickness, left + item.advance, y, piece.color, m, out);
        }
    }
}

// With no pieces the line list is already empty, so Draw and Measure find nothing to walk and the
// items of an earlier call are not reached.
float TextDrawer::Layout(std::span<const TextPiece> pieces, const TextBlock& block) {
    lines_.clear();
    if (pieces.empty()) return 0.0f;
    BuildItems(pieces);
    BreakLines(pieces, block.rect.width, block.wordWrap);
    float total = 0.0f;
    for (const Line& l : lines_) total += l.size * kScale * atlas_.lineHeight() * block.lineSpacing;
    return total;
}

// Wrapping still follows the block's rect width; alignment and the rect's position have no effect
// on the result.
Vector2 TextDrawer::Measure(std::span<const TextPiece> pieces, const TextBlock& block) {
    const float height = Layout(pieces, block);
    float width = 0.0f;
    for (const Line& l : lines_) width = std::max(width, l.width);
    return {width, height};
}

void TextDrawer::Draw(std::span<const TextPiece> pieces, const TextBlock& block, const Matrix4& toScreen,
                      UIBatch& out) {
    const float total = Layout(pieces, block);
    const Rect& r = block.rect;
    // Relies on the alignment values running row by row from the upper left: 5 gives row 1, column
    // 2, which is middle right.
    const int a = static_cast<int>(block.alignment);
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    // This is the top edge of the first line. A middle block 60 high round y = 100 starts at 130
    // and ends at 70; text taller than the rect spills over, as nothing clips it here.
    const float first = row == 0 ? r.yMax() : row == 1 ? r.center().y + total * 0.5f : r.yMin() + total;
    const bool shadow = std::any_of(pieces.begin(), pieces.end(), HasShadow);
    const bool outline = std::any_of(pieces.begin(), pieces.end(), HasOutline);
    for (const Layer layer : {Layer::Shadow, Layer::Outline, Layer::Fill}) {
        if ((layer == Layer::Shadow && !shadow) || (layer == Layer::Outline && !outline)) continue;
        // Each layer starts again from the same top, so shadows and rims line up with their fills.
        float top = first;
        for (const Line& l : lines_) {
            const float baseline = top - l.size * kScale * atlas_.ascender();
            const float x0 = column == 0   ? r.xMin()
                             : column == 1 ? r.center().x - l.width * 0.5f
                                           : r.xMax() - l.width;
            EmitLine(l, pieces, x0, baseline, toScreen, layer, out);
            // Line spacing scales the step to the next line but not the first baseline, which
            // depends on the ascender alone.
            top -= l.size * kScale * atlas_.lineHeight() * block.lineSpacing;
        }
    }
}

}  // namespace engine::detail
