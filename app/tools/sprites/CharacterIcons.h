#pragma once
// CharacterIcons: a portrait of each runner (CharacterIcon_<Name>) — a face with its own hair,
// skin and backdrop colour, and one thing it wears.

#include "sprites/Painter.h"

#include <string>
#include <vector>

namespace sprites {

enum class Hair { Short, Bun, Spiky, Long, Curly, Cap };

struct CharacterLook {
    std::string name;  // the sprite's name, "CharacterIcon_Pip"
    Color backdrop;
    Color skin;
    Color hair;
    Hair style = Hair::Short;
    Color accent;  // what the character wears
};

const std::vector<CharacterLook>& CharacterLooks();
void DrawCharacterIcon(Painter& p, const CharacterLook& look);

}  // namespace sprites
