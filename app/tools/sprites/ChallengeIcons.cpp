/*
 * Draws each challenge pictogram as a stack of flat shapes and lists them in a table that pairs a
 * sprite name with a drawing function. A caller takes an entry from ChallengeIcons() and hands its
 * function a Painter; the function makes its own Grid from that painter, so coordinates are in
 * 128-grid units with y growing downward. Later fills cover earlier ones, so the order of
 * statements is the stacking order from back to front. Icons share a few helpers for the arrow,
 * wheels, balloons, gifts and mirrored ball, and keep no state between calls.
 */
#include "sprites/ChallengeIcons.h"

#include "sprites/ArtKit.h"

#include <cmath>

namespace sprites {

namespace {

constexpr float kLine = 4.0f;  // outline width on the 128 grid
constexpr Color kWhite = Hex(0xFFFFFF);
constexpr Color kRed = Hex(0xE8434F);
constexpr Color kYellow = Hex(0xF7C531);
constexpr Color kGreen = Hex(0x3DBE5A);
constexpr Color kBlue = Hex(0x3A8FE0);
constexpr Color kPurple = Hex(0xA65AD6);
constexpr Color kPink = Hex(0xFF7AA8);
constexpr Color kOrange = Hex(0xF28C28);
constexpr Color kBrown = Hex(0x9B6A3C);
constexpr Color kGrey = Hex(0xB8C2CC);

// The line width goes through the painter's own grid, so the outline keeps its proportion to the
// picture at any sprite size.
void Outlined(Painter& p, const Shape& s, const Color& c) { FillOutlined(p, s, c, Grid(p)(kLine)); }

// The "jump onto" arrow most icons carry, its tip at (x, y).
void JumpArrow(Painter& p, float x, float y) {
    // The arrow takes up 32 by 36 units: a head 18 tall and a shaft 12 wide below it. A tip at y =
    // 10 therefore ends at 46, and callers choose x and y so that the box clears what they draw
    // underneath.
    const Grid g(p);
    Outlined(p, Shape::Polygon({g(x, y), g(x + 16, y + 18), g(x + 6, y + 18), g(x + 6, y + 36), g(x - 6, y + 36),
                                g(x - 6, y + 18), g(x - 16, y + 18)}),
             kGreen);
}

// The hub is 0.4 of the radius and has no outline of its own, so a wheel of radius 10 gets a plain
// grey hub of radius 4.
void Wheel(Painter& p, float x, float y, float r) {
    const Grid g(p);
    Outlined(p, Shape::Circle(g(x, y), g(r)), Hex(0x3A3A48));
    p.Fill(Shape::Circle(g(x, y), g(r * 0.4f)), kGrey);
}

// The string is filled first so that the body covers its upper end. With r = 30 at y = 46 the body
// ends at 82, the knot runs from 79 to 85 and the string hangs to 112. The knot's point lies
// inside the body, so their union gets one outline with no line between them.
void Balloon(Painter& p, float x, float y, float r, const Color& c) {
    const Grid g(p);
    p.Fill(Shape::Polyline({g(x, y + r * 1.2f), g(x - 4, y + r * 1.2f + 14), g(x + 2, y + r * 1.2f + 30)}, g(3)),
           kInk);
    Outlined(p, Shape::Ellipse(g(x, y), {g(r), g(r * 1.2f)}) |
                    Shape::Polygon({g(x - 5, y + r * 1.3f), g(x + 5, y + r * 1.3f), g(x, y + r * 1.1f)}),
             c);
    p.Fill(Shape::Ellipse(g(x - r * 0.4f, y - r * 0.45f), {g(r * 0.18f), g(r * 0.3f)}), Hex(0xFFFFFF, 0.7f));
}

// The bow is drawn before the box, which hides the lower part of its loops. Its loops have a fixed
// size and offset, so a narrow box gets the same bow as a wide one. The cross ribbon lies 8 to 16
// units below y0, so a box must be more than 16 units tall to show a strip beneath it.
void Gift(Painter& p, float x0, float y0, float x1, float y1, const Color& box, const Color& ribbon) {
    const Grid g(p);
    const float xm = (x0 + x1) * 0.5f;
    Outlined(p, Shape::Arc(g(xm - 9, y0 - 2), g(8), g(5), 0, 360) | Shape::Arc(g(xm + 9, y0 - 2), g(8), g(5), 0, 360),
             ribbon);
    Outlined(p, Shape::Rect(g(x0, y0), g(x1, y1)), box);
    p.Fill(Shape::Rect(g(xm - 5, y0), g(xm + 5, y1)) | Shape::Rect(g(x0, y0 + 8), g(x1, y0 + 16)), ribbon);
}

void DiscoBall(Painter& p, float x, float y, float r) {
    const Grid g(p);
    const Shape ball = Shape::Circle(g(x, y), g(r));
    Outlined(p, ball, Hex(0xC9D3E0));
    // Seven lines run each way, spaced r / 3.5 apart. For r = 44 that is about 12.6 units, which
    // puts the outermost at 37.7, still inside the rim.
    for (int i = -3; i <= 3; ++i) {
        const float o = static_cast<float>(i) * r / 3.5f;
        // Each line is as long as the full diameter, and the intersection with the ball trims it
        // to the circle.
        p.Fill(ball & Shape::Segment(g(x - r, y + o), g(x + r, y + o), g(1.6f)), Hex(0x7E8CA3));
        p.Fill(ball & Shape::Segment(g(x + o, y - r), g(x + o, y + r), g(1.6f)), Hex(0x7E8CA3));
    }
    p.Fill(ball & Shape::Circle(g(x - r * 0.35f, y - r * 0.35f), g(r * 0.3f)), Hex(0xFFFFFF, 0.85f));
    // The sparkle is not cut by the ball, so its points reach past the rim.
    p.Fill(Shape::Star(g(x + r * 0.6f, y - r * 0.7f), g(r * 0.35f), g(r * 0.08f), 4), kWhite);
}

void Distance(Painter& p) {
    const Grid g(p);
    Outlined(p, Shape::Polygon({g(30, 118), g(98, 118), g(74, 14), g(54, 14)}), Hex(0x6B7A8F));
    // The dashes lengthen towards the bottom to suit the road's perspective: y = 28 gives a height
    // of 16.8 and y = 88 gives 22.8.
    for (float y : {28.0f, 56.0f, 88.0f}) p.Fill(Shape::Rect(g(61, y), g(67, y + 14 + y * 0.1f)), kYellow);
    Outlined(p, Shape::Segment(g(92, 20), g(92, 60), g(5)), kBrown);
    Outlined(p, Shape::Polygon({g(94, 18), g(122, 27), g(94, 36)}), kRed);
}

void Score(Painter& p) {
    const Grid g(p);
    Outlined(p, Shape::Star(g(64, 68), g(56), g(24), 5), kYellow);
    // The pale star is smaller and centred 4 units higher than the yellow one, which leaves a
    // wider yellow border below than above.
    p.Fill(Shape::Star(g(64, 64), g(36), g(16), 5), Hex(0xFFE680));
}

void Jump(Painter& p) {
    const Grid g(p);
    Outlined(p, Shape::Rect(g(14, 104), g(114, 116)), kBrown);
    // Arc angles are in degrees, with 0 at the right and 90 at the top, so 20 to 160 is the upper
    // part of the circle: a leap over the ground bar.
    Outlined(p, Shape::Arc(g(64, 100), g(40), g(8), 20, 160), kBlue);
    JumpArrow(p, 64, 16);
}

void Boost(Painter& p) {
    const Grid g(p);
    Outlined(p, Shape::RoundedRect(g(36, 20), g(92, 118), g(10)), kRed);
    // The cap overlaps the can's top by 2 units and is filled after it, so no ink line crosses the
    // joint.
    p.Fill(Shape::Rect(g(44, 14), g(84, 22)), kGrey);
    Outlined(p, Shape::Polygon({g(70, 30), g(48, 74), g(64, 74), g(56, 108), g(82, 60), g(66, 60), g(76, 30)}),
             kYellow);
}

void Slide(Painter& p) {
    const Grid g(p);
    Outlined(p, Shape::Rect(g(20, 30), g(108, 48)), kOrange);
    p.Fill(Shape::Rect(g(40, 30), g(56, 48)) | Shape::Rect(g(72, 30), g(88, 48)), kWhite);
    // The arrow's top corner is at 64 and the barrier ends at 48, so the gap shows the way leading
    // underneath.
    Outlined(p, Shape::Polygon({g(14, 78), g(92, 78), g(92, 64), g(118, 86), g(92, 108), g(92, 94), g(14, 94)}),
             kGreen);
}

// The body's bottom is fixed at 104 and the wheels are centred at 106, so callers vary only the
// ends and the roof. Wheels come last, to sit over the body's lower edge.
void Vehicle(Painter& p, float x0, float x1, float roof, const Color& body, bool windows) {
    const Grid g(p);
    Outlined(p, Shape::RoundedRect(g(x0, roof), g(x1, 104), g(8)), body);
    if (windows) {
        // Windows are 14 wide with gaps of 6, and the loop stops before one would come within 4
        // units of the far end. The van, from 12 to 116, gets four starting at 20, 40, 60 and 80;
        // the bus, from 6 to 122, gets five.
        for (float x = x0 + 8; x + 14 < x1 - 4; x += 20) p.Fill(Shape::RoundedRect(g(x, roof + 8), g(x + 14, roof + 22), g(3)), Hex(0xBFE8FF));
    }
    Wheel(p, x0 + 18, 106, 10);
    Wheel(p, x1 - 18, 106, 10);
}

void VanJump(Painter& p) {
    Vehicle(p, 12, 116, 64, kWhite, true);
    JumpArrow(p, 64, 10);
}

void BusJump(Painter& p) {
    Vehicle(p, 6, 122, 60, kYellow, true);
    JumpArrow(p, 64, 8);
}

void GolfCartJump(Painter& p) {
    const Grid g(p);
    // The posts go in first, so that the roof covers their upper ends and the body, starting at
    // 82, covers their feet.
    Outlined(p, Shape::Rect(g(30, 56), g(34, 84)) | Shape::Rect(g(94, 56), g(98, 84)), kGrey);
    Outlined(p, Shape::RoundedRect(g(22, 50), g(106, 58), g(3)), kGreen);
    // This body is only 22 units tall, and windows would reach down to its very bottom edge, so
    // they are turned off.
    Vehicle(p, 18, 110, 82, kWhite, false);
    JumpArrow(p, 64, 6);
}

void NearMiss(Painter& p) {
    const Grid g(p);
    Outlined(p, Shape::Polygon({g(64, 12), g(120, 112), g(8, 112)}).Grown(-g(3)).Grown(g(3)), kOrange);
    // The bar and dot are plain ink without an outline. The dot ends at 103, clear of the
    // triangle's base at 112.
    p.Fill(Shape::Segment(g(64, 44), g(64, 80), g(12)) | Shape::Circle(g(64, 96), g(7)), kInk);
}

void RaisedGround(Painter& p) {
    const Grid g(p);
    // The three blocks are joined before outlining, so one line follows the whole staircase and
    // none shows between steps. Each step rises 32 units, from 84 to 52 to 20.
    Outlined(p, Shape::Rect(g(10, 84), g(118, 116)) | Shape::Rect(g(44, 52), g(118, 84)) |
                    Shape::Rect(g(80, 20), g(118, 52)),
             Hex(0x8BC34A));
    // The darker bands are 6 units deep along each step's top. They run on to the right edge, so
    // the lower ones also cross the blocks beneath the higher steps.
    p.Fill(Shape::Rect(g(10, 84), g(118, 90)) | Shape::Rect(g(44, 52), g(118, 58)) | Shape::Rect(g(80, 20), g(118, 26)),
           Hex(0x5D9A2B));
}

void ShoppingTrolleyJump(Painter& p) {
    const Grid g(p);
    const Shape basket = Shape::Polygon({g(20, 56), g(112, 56), g(100, 96), g(32, 96)});
    // The frame lies behind the basket, leaving the handle at the upper left and the lower rail at
    // 104 in view.
    Outlined(p, Shape::Polyline({g(6, 44), g(20, 44), g(34, 104), g(100, 104)}, g(5)), kGrey);
    Outlined(p, basket, kBlue);
    // The bars lean 2 units to the left on the way down, and the intersection keeps their ends
    // within the basket.
    for (float x : {42.0f, 62.0f, 82.0f}) p.Fill(basket & Shape::Segment(g(x, 56), g(x - 2, 96), g(3)), Hex(0x9CCBF5));
    Wheel(p, 40, 112, 7);
    Wheel(p, 94, 112, 7);
    JumpArrow(p, 66, 8);
}

void Candy(Painter& p) {
    const Grid g(p);
    // The wrapper's inner points, at 36 and 92, fall within the sweet's span of 34 to 94, so
    // drawing the sweet afterwards hides where they meet it.
    Outlined(p, Shape::Polygon({g(36, 64), g(8, 40), g(8, 88)}) | Shape::Polygon({g(92, 64), g(120, 40), g(120, 88)}),
             kPink);
    const Shape sweet = Shape::Circle(g(64, 64), g(30));
    Outlined(p, sweet, kRed);
    // Each stripe slants 40 units across the sweet's full height, from 94 up to 34. Both ends
    // stick out for the outer ones, so every stripe is cut to the circle.
    for (float o : {-30.0f, -10.0f, 10.0f, 30.0f})
        p.Fill(sweet & Shape::Segment(g(64 + o - 20, 94), g(64 + o + 20, 34), g(7)), kWhite);
}

void Coins(Painter& p) {
    const Grid g(p);
    // The stack is built from the bottom up, so each coin covers part of the one below. The dark
    // ellipse 6 units lower is the coin's edge.
    for (float y : {96.0f, 80.0f, 64.0f}) {
        Outlined(p, Shape::Ellipse(g(64, y + 6), {g(40), g(14)}), Hex(0xC98A12));
        Outlined(p, Shape::Ellipse(g(64, y), {g(40), g(14)}), kYellow);
    }
    Outlined(p, Shape::Circle(g(64, 34), g(26)), kYellow);
    p.Fill(Shape::Star(g(64, 35), g(14), g(6), 5), Hex(0xC98A12));
}

void LeafPile(Painter& p) {
    const Grid g(p);
    const struct {
        float x, y, turn;
        Color c;
    } leaves[] = {{40, 84, -30, kOrange}, {88, 84, 30, kRed}, {64, 64, 0, kYellow}, {50, 100, 70, kBrown}, {80, 102, -60, kOrange}};
    // Array order is stacking order, with the last leaf on top.
    for (const auto& l : leaves) {
        // Two circles of radius 22, set 12 to either side of the centre, overlap in a lens 20 wide
        // and about 37 tall. The vein is 32 long, so it fits, and it turns about the same centre
        // to stay in line with its leaf.
        const Shape leaf = (Shape::Circle(g(l.x - 12, l.y), g(22)) & Shape::Circle(g(l.x + 12, l.y), g(22))).Turned(g(l.x, l.y), l.turn);
        Outlined(p, leaf, l.c);
        p.Fill(Shape::Segment(g(l.x, l.y - 16), g(l.x, l.y + 16), g(2.5f)).Turned(g(l.x, l.y), l.turn), Hex(0x6B3A1E));
    }
}

void Gifts(Painter& p) {
    Gift(p, 14, 62, 70, 116, kRed, kYellow);
    // This gift overlaps the first between x = 64 and 70 and must come second to stand in front.
    Gift(p, 64, 40, 114, 116, kBlue, kPink);
}

void Balloons(Painter& p) { Balloon(p, 64, 46, 30, kRed); }

void QuestionMark(Painter& p) {
    const Grid g(p);
    // The arc starts at the bottom, goes round by the right and the top, and ends at the left. Its
    // lower end is at y = 44 + 24 = 68, exactly where the stem starts, so the two join under one
    // outline.
    Outlined(p, Shape::Arc(g(64, 44), g(24), g(16), -90, 180) | Shape::Segment(g(64, 68), g(64, 82), g(16)),
             kPurple);
    Outlined(p, Shape::Circle(g(64, 106), g(10)), kPurple);
}

void BounceObject(Painter& p) {
    const Grid g(p);
    // The arcs have radii 38 and 50. The circle cut from them sits 10 units lower than the ball,
    // so their middle disappears and a short wing remains at each side.
    for (float r : {20.0f, 32.0f}) p.Fill(Shape::Arc(g(64, 112), g(r + 18), g(4), 30, 150) - Shape::Circle(g(64, 60), g(30)), kBlue);
    Outlined(p, Shape::Circle(g(64, 50), g(30)), kRed);
    // The stripe follows the ball's own rim, and the intersection keeps just the half of the band
    // that lies inside.
    p.Fill(Shape::Arc(g(64, 50), g(30), g(8), 200, 340) & Shape::Circle(g(64, 50), g(30)), kYellow);
    Outlined(p, Shape::Ellipse(g(64, 114), {g(34), g(6)}), Hex(0x6B7A8F));
}

void CollectConfetti(Painter& p) {
    const Grid g(p);
    constexpr Color kColors[] = {kRed, kYellow, kGreen, kBlue, kPurple, kPink};
    for (int i = 0; i < 14; ++i) {
        // A fixed scatter: golden-angle spiral, so no seed is needed.
        const float angle = static_cast<float>(i) * 2.39996f;
        // The square root spreads the pieces evenly over the area instead of crowding them in the
        // middle. Piece 0 lies 10 units from the centre and piece 13 about 56.
        const float r = 10.0f + 48.0f * std::sqrt(static_cast<float>(i) / 14.0f);
        const Vector2 c(64 + std::cos(angle) * r, 64 + std::sin(angle) * r);
        const Shape piece = Shape::RoundedRect(g(c.x - 8, c.y - 4), g(c.x + 8, c.y + 4), g(1.5f)).Turned(g(c.x, c.y), static_cast<float>(i) * 47.0f);
        // Pieces are only 8 units thick, so they take a thinner outline than the other shapes.
        FillOutlined(p, piece, kColors[i % 6], g(2.5f));
    }
}

void DiscoBallIcon(Painter& p) {
    const Grid g(p);
    p.Fill(Shape::Segment(g(64, 0), g(64, 24), g(4)), kInk);
    DiscoBall(p, 64, 70, 44);
}

void DiscoJump(Painter& p) {
    DiscoBall(p, 64, 88, 32);
    JumpArrow(p, 64, 6);
}

void GiftTableJump(Painter& p) {
    const Grid g(p);
    Outlined(p, Shape::Rect(g(12, 88), g(116, 98)) | Shape::Rect(g(20, 98), g(28, 122)) | Shape::Rect(g(100, 98), g(108, 122)),
             kBrown);
    // Both gifts end at y = 88, the table top, so they stand on it.
    Gift(p, 36, 62, 72, 88, kPurple, kYellow);
    Gift(p, 78, 70, 100, 88, kGreen, kRed);
    JumpArrow(p, 64, 4);
}

void JumpBumperCar(Painter& p) {
    const Grid g(p);
    Outlined(p, Shape::RoundedRect(g(10, 84), g(118, 112), g(14)), Hex(0x3A3A48));
    // The body is inset 12 units from the bumper at each side and ends 12 higher, which leaves the
    // dark bumper showing around it.
    Outlined(p, Shape::RoundedRect(g(22, 62), g(106, 100), g(16)), kRed);
    Outlined(p, Shape::Segment(g(84, 40), g(84, 64), g(5)), kGrey);
    p.Fill(Shape::Circle(g(84, 38), g(5)), kYellow);
    // The arrow moves left to x = 50 to stay clear of the pole at 84.
    JumpArrow(p, 50, 8);
}

void JumpCakeTable(Painter& p) {
    const Grid g(p);
    Outlined(p, Shape::Rect(g(10, 100), g(118, 108)) | Shape::Rect(g(18, 108), g(26, 124)) | Shape::Rect(g(102, 108), g(110, 124)),
             kBrown);
    Outlined(p, Shape::RoundedRect(g(28, 74), g(100, 100), g(4)), kPink);
    // The upper tier reaches 2 units into the lower one and is drawn over it, so no gap can show
    // between them.
    Outlined(p, Shape::RoundedRect(g(40, 54), g(88, 76), g(4)), Hex(0xFFF1D6));
    p.Fill(Shape::Rect(g(28, 82), g(100, 86)), kWhite);
    Outlined(p, Shape::Rect(g(62, 40), g(66, 54)), kBlue);
    p.Fill(Shape::Ellipse(g(64, 34), {g(4), g(7)}), kOrange);
    // There is no room above the candle, so the arrow stands at the left, over the low end of the
    // table.
    JumpArrow(p, 24, 14);
}

void JumpDancingTrinklet(Painter& p) {
    const Grid g(p);
    // The figure is centred on x = 74 to leave the left side to the arrow. The head comes after
    // the dress and hides its point at y = 60.
    Outlined(p, Shape::Polygon({g(74, 60), g(100, 114), g(48, 114)}), kPurple);
    Outlined(p, Shape::Segment(g(64, 78), g(44, 60), g(6)) | Shape::Segment(g(86, 78), g(106, 62), g(6)), Hex(0xF2C9A0));
    Outlined(p, Shape::Circle(g(74, 48), g(16)), Hex(0xF2C9A0));
    p.Fill(Shape::Circle(g(68, 46), g(2.5f)) | Shape::Circle(g(80, 46), g(2.5f)), kInk);
    JumpArrow(p, 24, 14);
}

void JumpSpeaker(Painter& p) {
    const Grid g(p);
    Outlined(p, Shape::RoundedRect(g(42, 34), g(110, 122), g(6)), Hex(0x3A3A48));
    Outlined(p, Shape::Circle(g(76, 96), g(18)), Hex(0x6B7A8F));
    p.Fill(Shape::Circle(g(76, 96), g(7)), kInk);
    Outlined(p, Shape::Circle(g(76, 56), g(10)), Hex(0x6B7A8F));
    JumpArrow(p, 22, 14);
}

void MusicNote(Painter& p) {
    const Grid g(p);
    // Heads, stems and beam form one union, so a single outline runs round the whole note. The
    // beam's upper edge climbs from 24 to 12, matching the tops of the two stems.
    Outlined(p, Shape::Ellipse(g(42, 100), {g(18), g(13)}).Turned(g(42, 100), -20) |
                    Shape::Ellipse(g(94, 88), {g(18), g(13)}).Turned(g(94, 88), -20) |
                    Shape::Rect(g(54, 24), g(62, 98)) | Shape::Rect(g(106, 12), g(114, 86)) |
                    Shape::Polygon({g(54, 24), g(114, 12), g(114, 30), g(54, 42)}),
             kBlue);
}

void PartyBalloon(Painter& p) {
    Balloon(p, 40, 52, 24, kYellow);
    Balloon(p, 88, 52, 24, kBlue);
    // The middle balloon is drawn last so that it hangs in front of the other two.
    Balloon(p, 64, 36, 26, kPink);
}

void PartyBanner(Painter& p) {
    const Grid g(p);
    constexpr Color kFlags[] = {kRed, kYellow, kGreen, kBlue};
    p.Fill(Shape::Polyline({g(4, 30), g(64, 46), g(124, 30)}, g(4)), kInk);
    for (int i = 0; i < 4; ++i) {
        const float x = 12.0f + static_cast<float>(i) * 27.0f;
        // The flags follow the sagging string: the outer two start at 35 and the inner two at 43,
        // and the top edges slope down in the left half and up in the right.
        const float y = 30.0f + (i == 1 || i == 2 ? 13.0f : 5.0f);
        Outlined(p, Shape::Polygon({g(x, y), g(x + 24, y + (i < 2 ? 4.0f : -4.0f)), g(x + 12, y + 54)}), kFlags[i]);
    }
}

void PartyHat(Painter& p) {
    const Grid g(p);
    const Shape cone = Shape::Polygon({g(64, 16), g(104, 114), g(24, 114)});
    Outlined(p, cone, kPurple);
    // The stripes cross the full width of the sprite, rising 16 units from left to right, and are
    // then cut to the cone.
    for (float y : {48.0f, 76.0f, 104.0f}) p.Fill(cone & Shape::Segment(g(0, y + 8), g(128, y - 8), g(9)), kYellow);
    Outlined(p, Shape::Circle(g(64, 14), g(11)), kPink);
}

}  // namespace

// The table is built on the first call and stays alive for the rest of the program, so the
// reference may be kept. A new icon needs a function taking only a Painter; that is why the ball
// is listed through DiscoBallIcon, as DiscoBall also wants a position and radius.
const std::vector<ChallengeIcon>& ChallengeIcons() {
    static const std::vector<ChallengeIcon> icons = {
        {"Challenge_IconDistance", Distance},
        {"Challenge_IconScore", Score},
        {"Challenge_IconJump", Jump},
        {"Challenge_IconBoost", Boost},
        {"Challenge_IconSlide", Slide},
        {"Challenge_IconVanJump", VanJump},
        {"Challenge_IconNearMiss", NearMiss},
        {"Challenge_IconRaisedGround", RaisedGround},
        {"Challenge_IconShoppingTrolleyJump", ShoppingTrolleyJump},
        {"Challenge_IconCandy", Candy},
        {"Challenge_IconCoins", Coins},
        {"Challenge_IconLeafPile", LeafPile},
        {"Challenge_IconGifts", Gifts},
        {"Challenge_IconBalloons", Balloons},
        {"Challenge_IconBusJump", BusJump},
        {"Challenge_IconGolfCartJump", GolfCartJump},
        {"Challenge_IconQuestionMark", QuestionMark},
        {"Challenge_BounceObject", BounceObject},
        {"Challenge_CollectConfetti", CollectConfetti},
        {"Challenge_DiscoBall", DiscoBallIcon},
        {"Challenge_DiscoJump", DiscoJump},
        {"Challenge_GiftTableJump", GiftTableJump},
        {"Challenge_JumpBumperCar", JumpBumperCar},
        {"Challenge_JumpCakeTable", JumpCakeTable},
        {"Challenge_JumpDancingTrinklet", JumpDancingTrinklet},
        {"Challenge_JumpSpeaker", JumpSpeaker},
        {"Challenge_MusicNote", MusicNote},
        {"Challenge_PartyBalloon", PartyBalloon},
        {"Challenge_PartyBanner", PartyBanner},
        {"Challenge_PartyHat", PartyHat},
    };
    return icons;
}

}  // namespace sprites
