#pragma once
// InterfaceArt: the pictures of the menus and the heads-up display — coins, the lock, the
// completion tick, button and panel backgrounds, badges, the parental gate's shapes, decorations.

#include "sprites/Painter.h"

namespace sprites {

enum class GateShape { Circle, Square, Triangle, Star };

void DrawCoin(Painter& p);
// `frames` views of the coin turning half a turn, `columns` a row, each frame `frame` pixels square.
void DrawCoinSpin(Painter& p, int frames, int columns, int frame);
void DrawLock(Painter& p);
void DrawTick(Painter& p);
// A rounded button face: `color` lit from above, with a darker lip below. White stays tintable.
void DrawButton(Painter& p, const Color& color);
// The same face pushed in: sunk onto its lip, a little darker, its shine dimmed.
void DrawButtonPressed(Painter& p, const Color& color);
void DrawPanel(Painter& p, const Color& color);
void DrawBadge(Painter& p);
// A world's panel: the plain panel with faint corner marks, stars or leaves.
void DrawWorldPanel(Painter& p, bool stars);
// A world's badge behind challenge icons: round, or scalloped like a rosette.
void DrawWorldBadge(Painter& p, bool scalloped);
// The shape picture (white, tinted by the gate, with a dark rim) or its mask (the inside only).
void DrawGateShape(Painter& p, GateShape shape, bool mask);
// The pause button's two bars, white with an ink rim.
void DrawPauseIcon(Painter& p);
void DrawBunting(Painter& p);
void DrawFairyLights(Painter& p);

}  // namespace sprites
