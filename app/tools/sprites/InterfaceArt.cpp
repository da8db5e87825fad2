/*
 * Draws the pictures for menus and the heads-up display, each into a Painter the caller supplies,
 * from the back layer to the front. Emblems such as the coin, lock and badges are laid out on the
 * 128 grid, while buttons, panels and hanging decorations measure the painter itself so that they
 * suit wide shapes. The still coin and the spin sheet share CoinAt, both button looks share
 * ButtonFace, and the world panel is painted over the plain one. Nothing is kept between calls.
 */
#include "sprites/InterfaceArt.h"

#include "sprites/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace sprites {

namespace {

constexpr Color kGold = Hex(0xF7C531);
constexpr Color kGoldLight = Hex(0xFFE680);
constexpr Color kGoldDark = Hex(0xC98A12);
constexpr Color kGoldEdge = Hex(0x9A6408);

// A coin of `radius` at `c`, turned so that it shows `squeeze` (1 face on, 0 edge on) of its face.
void CoinAt(Painter& p, Vector2 c, float radius, float squeeze) {
    // The floor keeps an edge-on coin visible as a sliver: at radius 58 its half width is still
    // about 3.5.
    const float s = std::max(squeeze, 0.06f);
    const float rim = radius * 0.16f;
    // The edge shows as a band beside the face while it turns.
    const float depth = radius * 0.18f * std::sqrt(std::max(0.0f, 1.0f - s * s));
    // Depth is largest edge on, about 0.18 of the radius, and zero face on, where the band is left
    // out. The rectangle fills the space between the face and its shifted copy.
    if (depth > 0.5f) {
        p.Fill(Shape::Ellipse(c + Vector2(depth, 0), {radius * s, radius}) |
                   Shape::Rect(c - Vector2(0, radius), c + Vector2(depth, radius)),
               kGoldEdge);
    }
    const Shape face = Shape::Ellipse(c, {radius * s, radius});
    // Both gradients run over the coin's full height, but the inner disc has less contrast, so the
    // rim stands out around it.
    p.Fill(face, Painter::LinearGradient(c - Vector2(0, radius), c + Vector2(0, radius), kGoldLight, kGoldDark));
    p.Fill(Shape::Ellipse(c, {(radius - rim) * s, radius - rim}),
           Painter::LinearGradient(c - Vector2(0, radius), c + Vector2(0, radius), kGold, Hex(0xE0A21E)));
    // An embossed star in the middle and a glint on the upper left.
    p.Fill(Shape::Star(c, radius * 0.45f, radius * 0.2f, 5).SqueezedX(c.x, s), kGoldDark);
    // Star and glint are built round and then narrowed about the coin's centre by the same factor
    // as the face, so they turn with it.
    p.Fill(Shape::Star(c - Vector2(0, radius * 0.04f), radius * 0.4f, radius * 0.17f, 5).SqueezedX(c.x, s),
           kGoldLight);
    p.Fill(Shape::Arc(c, radius - rim * 0.5f, rim * 0.35f, 110.0f, 160.0f).SqueezedX(c.x, s), Hex(0xFFFFFF, 0.8f));
}

}  // namespace

void DrawCoin(Painter& p) {
    const Grid g(p);
    CoinAt(p, g(64, 64), g(58), 1.0f);
}

// The painter must hold `columns` cells across and enough rows for all frames, and `columns` must
// not be zero. With 4 columns, frame 5 goes to column 1 of row 1.
void DrawCoinSpin(Painter& p, int frames, int columns, int frame) {
    for (int i = 0; i < frames; ++i) {
        Painter one(frame, frame);
        // Half a turn is divided by the frame count, so the last view stops one step short of 180
        // degrees. That view would repeat frame 0 and make the loop stutter. With 8 frames, frame
        // 4 is edge on.
        const float angle = engine::kPi * static_cast<float>(i) / static_cast<float>(frames);
        const float f = static_cast<float>(frame);
        // The absolute cosine makes the coin widen again after the edge-on view. The radius of
        // 0.45 leaves room in the cell for the edge band.
        CoinAt(one, {f * 0.5f, f * 0.5f}, f * 0.45f, std::abs(std::cos(angle)));
        p.Place(one, (i % columns) * frame, (i / columns) * frame);
    }
}

void DrawLock(Painter& p) {
    const Grid g(p);
    const Shape shackle = Shape::Arc(g(64, 56), g(24), g(12), 0.0f, 180.0f) |
                          Shape::Segment(g(40, 56), g(40, 64), g(12)) | Shape::Segment(g(88, 56), g(88, 64), g(12));
    // The shackle goes first: its legs reach down to 64 and the body, starting at 60, covers their
    // ends.
    FillOutlined(p, shackle, Hex(0xB8C2CC), g(4));
    const Shape body = Shape::RoundedRect(g(24, 60), g(104, 118), g(12));
    FillOutlined(p, body, Hex(0xF2B134), g(4));
    p.Fill(Shape::RoundedRect(g(30, 64), g(98, 76), g(6)), Hex(0xFFD36B));
    p.Fill(Shape::Circle(g(64, 86), g(9)) | Shape::Polygon({g(59, 88), g(69, 88), g(72, 106), g(56, 106)}),
           kInk);
}

void DrawTick(Painter& p) {
    const Grid g(p);
    FillOutlined(p, Shape::Circle(g(64, 64), g(54)), Hex(0x3DBE5A), g(5));
    // The lighter disc touches the inner circle at the top, 58 - 44 = 64 - 50, and so leaves a
    // darker crescent at the bottom.
    p.Fill(Shape::Circle(g(64, 58), g(44)) & Shape::Circle(g(64, 64), g(50)), Hex(0x5AD777));
    p.Fill(Shape::Polyline({g(34, 66), g(55, 87), g(95, 43)}, g(16)), Hex(0xFFFFFF));
}

namespace {

// The measures both looks of a button face share: its size, corner, lip and shade.
struct ButtonFace {
    // Corner and lip depend on the height alone, so wide and narrow buttons of one height match. A
    // height of 100 gives a corner of 32 and a lip of 10.
    ButtonFace(const Painter& p, const Color& color)
        : w(static_cast<float>(p.width())), h(static_cast<float>(p.height())), r(h * 0.32f), lip(h * 0.1f),
          dark(color.r * 0.72f, color.g * 0.72f, color.b * 0.72f, 1.0f) {}
    // Members are initialised in this order, and r and lip are computed from h, so h must stay
    // ahead of them.
    float w, h, r, lip;
    Color dark;
};

}  // namespace

void DrawButton(Painter& p, const Color& color) {
    const ButtonFace f(p, color);
    // Each channel moves 15% of the way to white: 0 becomes 0.15 and 1 stays 1, so a white button
    // gets no gradient.
    const Color light(std::min(1.0f, color.r * 0.85f + 0.15f), std::min(1.0f, color.g * 0.85f + 0.15f),
                      std::min(1.0f, color.b * 0.85f + 0.15f), 1.0f);
    p.Fill(Shape::RoundedRect({2, 2}, {f.w - 2, f.h - 2}, f.r), f.dark);
    // The face ends one lip above the dark base. At a height of 100 the base runs from 2 to 98 and
    // the face from 2 to 88.
    p.Fill(Shape::RoundedRect({2, 2}, {f.w - 2, f.h - 2 - f.lip}, f.r),
           Painter::LinearGradient({0, 2}, {0, f.h - f.lip}, light, color));
    // The corner radius is half the strip's height, so the shine has fully round ends.
    p.Fill(Shape::RoundedRect({f.r * 0.6f, f.h * 0.12f}, {f.w - f.r * 0.6f, f.h * 0.26f}, f.h * 0.07f),
           Hex(0xFFFFFF, 0.35f));
}

void DrawButtonPressed(Painter& p, const Color& color) {
    const ButtonFace f(p, color);
    const Color face(color.r * 0.9f, color.g * 0.9f, color.b * 0.9f, 1.0f);
    p.Fill(Shape::RoundedRect({2, 2 + f.lip * 0.7f}, {f.w - 2, f.h - 2}, f.r), f.dark);
    // At a height of 100 the face now runs from 12 to 96: its top has dropped by the full lip and
    // only 2 of the lip remains below. The gradient is reversed, dark at the top, so the face
    // looks hollow.
    p.Fill(Shape::RoundedRect({2, 2 + f.lip}, {f.w - 2, f.h - 2 - f.lip * 0.2f}, f.r),
           Painter::LinearGradient({0, 2 + f.lip}, {0, f.h}, f.dark, face));
    p.Fill(Shape::RoundedRect({f.r * 0.6f, f.h * 0.12f + f.lip}, {f.w - f.r * 0.6f, f.h * 0.26f + f.lip}, f.h * 0.07f),
           Hex(0xFFFFFF, 0.15f));
}

void DrawPanel(Painter& p, const Color& color) {
    const float w = static_cast<float>(p.width());
    const float h = static_cast<float>(p.height());
    const float r = std::min(w, h) * 0.18f;
    // The shadow is the same size as the panel and 4 pixels lower; both keep a 2-pixel margin.
    p.Fill(Shape::RoundedRect({2, 6}, {w - 2, h - 2}, r), Hex(0x000000, 0.25f));
    p.Fill(Shape::RoundedRect({2, 2}, {w - 2, h - 6}, r), color);
}

void DrawBadge(Painter& p) {
    const Grid g(p);
    p.Fill(Shape::Circle(g(64, 66), g(60)), Hex(0x000000, 0.22f));
    p.Fill(Shape::Circle(g(64, 62), g(60)), Hex(0xFFFFFF));
    p.Fill(Shape::Ring(g(64, 62), g(52), g(3)), Hex(0xDDDDDD));
}

void DrawWorldPanel(Painter& p, bool stars) {
    DrawPanel(p, Hex(0xFFFFFF));
    const float w = static_cast<float>(p.width());
    const float h = static_cast<float>(p.height());
    const float r = std::min(w, h) * 0.06f;
    Shape marks;
    // The lower marks sit further from the edge, 2.6 r against 2.2 r, because the panel ends 6
    // pixels above the bottom to leave room for its shadow.
    for (const Vector2 c : {Vector2(r * 2.2f, r * 2.2f), Vector2(w - r * 2.2f, r * 2.2f),
                            Vector2(r * 2.2f, h - r * 2.6f), Vector2(w - r * 2.2f, h - r * 2.6f)}) {
        // The leaf is the overlap of two circles, 0.8 r wide and about 1.5 r long, tilted by 45
        // degrees.
        const Shape mark = stars ? Shape::Star(c, r, r * 0.45f, 5)
                                 : (Shape::Circle(c - Vector2(r * 0.5f, 0), r * 0.9f) &
                                    Shape::Circle(c + Vector2(r * 0.5f, 0), r * 0.9f))
                                       .Turned(c, 45.0f);
        marks = marks | mark;
    }
    p.Fill(marks, Hex(0xE6E6E6));
}

void DrawWorldBadge(Painter& p, bool scalloped) {
    const Grid g(p);
    Shape outer = Shape::Circle(g(64, 64), g(56));
    if (scalloped) {
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * 30.0f * engine::kDeg2Rad;
            // Twelve bumps of radius 12 centred 50 out reach 62, which is 6 beyond the disc.
            // Neighbours are about 26 apart and do not touch, so the disc shows in the notches.
            outer = outer | Shape::Circle(g(64 + std::cos(a) * 50, 64 + std::sin(a) * 50), g(12));
        }
    }
    // The outline is finished before anything is filled, so the shadow and the face have the same
    // shape.
    p.Fill(outer.Moved({0, g(3)}), Hex(0x000000, 0.22f));
    p.Fill(outer, Hex(0xFFFFFF));
    p.Fill(Shape::Ring(g(64, 64), g(46), g(3)), Hex(0xE2E2E2));
}

void DrawGateShape(Painter& p, GateShape kind, bool mask) {
    const Grid g(p);
    Shape shape;
    // There is no default case, so a new GateShape value needs its own case or nothing will be
    // drawn for it.
    switch (kind) {
        case GateShape::Circle: shape = Shape::Circle(g(64, 64), g(52)); break;
        case GateShape::Square: shape = Shape::RoundedRect(g(16, 16), g(112, 112), g(8)); break;
        case GateShape::Triangle:
            shape = Shape::Polygon({g(64, 12), g(118, 110), g(10, 110)}).Grown(-g(2)).Grown(g(2));
            break;
        case GateShape::Star: shape = Shape::Star(g(64, 68), g(58), g(25), 5); break;
    }
    if (mask) {
        // The mask is shrunk by 7 units and the picture's white inside by 6, so the mask stays
        // clear of the dark rim.
        p.Fill(shape.Grown(-g(7)), Hex(0xFFFFFF));
        return;
    }
    p.Fill(shape, Hex(0x3A3A48));
    p.Fill(shape.Grown(-g(6)), Hex(0xFFFFFF));
}

void DrawPauseIcon(Painter& p) {
    const Grid g(p);
    for (const float x : {38.0f, 76.0f}) {
        FillOutlined(p, Shape::RoundedRect(g(x - 12, 24), g(x + 12, 104), g(8)), Hex(0xFFFFFF), g(5));
    }
}

void DrawBunting(Painter& p) {
    const float w = static_cast<float>(p.width());
    const float h = static_cast<float>(p.height());
    constexpr Color kFlags[] = {Hex(0xE8434F), Hex(0xF7C531), Hex(0x3DBE5A), Hex(0x3A8FE0), Hex(0xA65AD6)};
    // Half a sine wave gives the string's height: 0.15 h at both ends and 0.33 h in the middle.
    const auto sag = [&](float x) { return h * 0.15f + std::sin(x / w * engine::kPi) * h * 0.18f; };
    const int count = 8;
    const float step = w / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // A flag fills the middle 80% of its step: at a width of 800 the first runs from 10 to 90.
        // Its upper corners both lie on the curve, so it tilts with the string.
        const float x0 = step * static_cast<float>(i) + step * 0.1f;
        const float x1 = x0 + step * 0.8f;
        const float xm = (x0 + x1) * 0.5f;
        p.Fill(Shape::Polygon({{x0, sag(x0)}, {x1, sag(x1)}, {xm, sag(xm) + h * 0.55f}}), kFlags[i % 5]);
    }
    // The string comes last to cover the flags' upper edges. It joins five points of the curve
    // with straight pieces.
    p.Fill(Shape::Polyline({{0, sag(0)}, {w * 0.25f, sag(w * 0.25f)}, {w * 0.5f, sag(w * 0.5f)},
                            {w * 0.75f, sag(w * 0.75f)}, {w, sag(w)}},
                           h * 0.04f),
           Hex(0x5A4632));
}

void DrawFairyLights(Painter& p) {
    const float w = static_cast<float>(p.width());
    const float h = static_cast<float>(p.height());
    constexpr Color kBulbs[] = {Hex(0xFFE066), Hex(0xFF7AA8), Hex(0x7FE3FF), Hex(0xB4FF8A)};
    const auto sag = [&](float x) { return h * 0.2f + std::sin(x / w * engine::kPi) * h * 0.25f; };
    p.Fill(Shape::Polyline({{0, sag(0)}, {w * 0.25f, sag(w * 0.25f)}, {w * 0.5f, sag(w * 0.5f)},
                            {w * 0.75f, sag(w * 0.75f)}, {w, sag(w)}},
                           h * 0.035f),
           Hex(0x2E3B2E));
    const int count = 7;
    for (int i = 0; i < count; ++i) {
        // Half a step of offset centres the row: at a width of 700 the bulbs hang at 50, 150 and
        // so on up to 650.
        const float x = w * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const Vector2 c(x, sag(x) + h * 0.22f);
        // A faint disc in the bulb's own colour goes underneath as its glow.
        p.Fill(Shape::Circle(c, h * 0.2f), Color(kBulbs[i % 4].r, kBulbs[i % 4].g, kBulbs[i % 4].b, 0.3f));
        p.Fill(Shape::Ellipse(c, {h * 0.08f, h * 0.12f}), kBulbs[i % 4]);
        // The holder runs from the wire to slightly inside the bulb's top, so it is drawn after
        // the bulb to hide the joint.
        p.Fill(Shape::Rect({x - h * 0.05f, sag(x)}, {x + h * 0.05f, c.y - h * 0.1f}), Hex(0x2E3B2E));
    }
}

}  // namespace sprites
