#include "sprites/ButtonIcons.h"

#include "sprites/ArtKit.h"

#include <cmath>

namespace sprites {

namespace {

constexpr float kRim = 5.0f;  // grid units, as the pause icon's

void Outlined(Painter& p, const Shape& shape) {
    const Grid g(p);
    FillOutlined(p, shape, Hex(0xFFFFFF), g(kRim));
}

void DrawSettings(Painter& p) {
    const Grid g(p);
    const Vector2 c = g(64, 64);
    Shape gear = Shape::Circle(c, g(34));
    for (int i = 0; i < 8; ++i) {
        gear = gear | Shape::RoundedRect(g(56, 14), g(72, 40), g(4)).Turned(c, 45.0f * static_cast<float>(i));
    }
    Outlined(p, gear - Shape::Circle(c, g(14)));
}

// A chevron pointing right, or mirrored to point left.
void DrawArrow(Painter& p, bool right) {
    const Grid g(p);
    const float tip = right ? 88.0f : 40.0f;
    const float back = right ? 48.0f : 80.0f;
    Outlined(p, Shape::Polyline({g(back, 26), g(tip, 64), g(back, 102)}, g(24)));
}

void DrawArrowLeft(Painter& p) { DrawArrow(p, false); }
void DrawArrowRight(Painter& p) { DrawArrow(p, true); }

void DrawClose(Painter& p) {
    const Grid g(p);
    Outlined(p, Shape::Segment(g(34, 34), g(94, 94), g(22)) | Shape::Segment(g(94, 34), g(34, 94), g(22)));
}

// A loudspeaker with two sound waves.
void DrawSound(Painter& p) {
    const Grid g(p);
    const Shape speaker = Shape::RoundedRect(g(16, 48), g(40, 80), g(4)) |
                          Shape::Polygon({g(30, 48), g(62, 22), g(62, 106), g(30, 80)}).Grown(-g(2)).Grown(g(2));
    const Shape waves = Shape::Arc(g(62, 64), g(22), g(10), -50, 50) | Shape::Arc(g(62, 64), g(42), g(10), -50, 50);
    Outlined(p, speaker | waves);
}

// Two beamed quavers.
void DrawMusic(Painter& p) {
    const Grid g(p);
    const Shape heads = Shape::Ellipse(g(38, 96), g(16, 12)).Turned(g(38, 96), -20) |
                        Shape::Ellipse(g(90, 84), g(16, 12)).Turned(g(90, 84), -20);
    const Shape stems = Shape::Rect(g(46, 30), g(56, 96)) | Shape::Rect(g(98, 18), g(108, 84));
    const Shape beam = Shape::Polygon({g(46, 30), g(108, 18), g(108, 38), g(46, 50)});
    Outlined(p, heads | stems | beam);
}

// A lower-case i in a ring.
void DrawInfo(Painter& p) {
    const Grid g(p);
    Outlined(p, Shape::Ring(g(64, 64), g(50), g(10)) | Shape::Circle(g(64, 38), g(9)) |
                    Shape::RoundedRect(g(56, 54), g(72, 96), g(5)));
}

// A rounded triangle pointing right.
void DrawPlay(Painter& p) {
    const Grid g(p);
    Outlined(p, Shape::Polygon({g(40, 24), g(104, 64), g(40, 104)}).Grown(-g(8)).Grown(g(8)));
}

// A house: a roof over a body with a door cut out.
void DrawHome(Painter& p) {
    const Grid g(p);
    const Shape roof = Shape::Polygon({g(64, 16), g(114, 62), g(14, 62)}).Grown(-g(4)).Grown(g(4));
    const Shape body = Shape::RoundedRect(g(28, 54), g(100, 110), g(6));
    const Shape door = Shape::RoundedRect(g(54, 76), g(74, 112), g(4));
    Outlined(p, (roof | body) - door);
}

// Three quarters of a ring with an arrowhead at its end: go round again.
void DrawRestart(Painter& p) {
    const Grid g(p);
    const Shape ring = Shape::Arc(g(64, 66), g(36), g(16), 120, 400);
    // At the ring's end (40°), pointing on round: its base across the ring, its tip along it.
    const Shape head = Shape::Polygon({g(107, 36), g(80, 27), g(81, 58)}).Grown(-g(2)).Grown(g(2));
    Outlined(p, ring | head);
}

}  // namespace

const std::vector<ButtonIcon>& ButtonIcons() {
    static const std::vector<ButtonIcon> icons{
        {"Icon_Settings", DrawSettings}, {"Icon_ArrowLeft", DrawArrowLeft}, {"Icon_ArrowRight", DrawArrowRight},
        {"Icon_Close", DrawClose},       {"Icon_Sound", DrawSound},         {"Icon_Music", DrawMusic},
        {"Icon_Info", DrawInfo},         {"Icon_Play", DrawPlay},           {"Icon_Home", DrawHome},
        {"Icon_Restart", DrawRestart},
    };
    return icons;
}

}  // namespace sprites
