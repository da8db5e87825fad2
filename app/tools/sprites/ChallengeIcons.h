#pragma once
// ChallengeIcons: the pictogram of every challenge sprite (Challenge_<Name>), each drawn on a
// transparent ground with a dark outline so it reads on any world's badge colour.

#include "sprites/Painter.h"

#include <string>
#include <vector>

namespace sprites {

struct ChallengeIcon {
    std::string name;  // the sprite's name, "Challenge_IconJump"
    void (*draw)(Painter&) = nullptr;
};

const std::vector<ChallengeIcon>& ChallengeIcons();

}  // namespace sprites
