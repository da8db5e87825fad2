#pragma once
// ButtonIcons: the pictures that stand in for a word on a button, or go beside it — settings, the
// carousel's arrows, close, sound and music, information, play, home, restart. White with an ink
// rim, so a button's tint colours them and the rim keeps them readable on any face.

#include "sprites/Painter.h"

#include <string>
#include <vector>

namespace sprites {

struct ButtonIcon {
    std::string name;
    void (*draw)(Painter&) = nullptr;
};

// Every button icon, by sprite name (Icon_…).
const std::vector<ButtonIcon>& ButtonIcons();

}  // namespace sprites
