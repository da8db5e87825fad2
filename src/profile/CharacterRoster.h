#pragma once
// CharacterRoster: the profile's authored configuration, "data/<name>.json" — every character in
// carousel order, the identifier selected on a first launch, and the second world's price.

#include "profile/Character.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CharacterRoster {
public:
    static constexpr std::string_view StaticTypeName() { return "CharacterRoster"; }

    std::vector<std::shared_ptr<Character>> characters;
    std::string defaultCharacterIdentifier;
    int32_t burrowbyParkCoinCost = 0;

    static void RegisterType();
};
