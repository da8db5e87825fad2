#pragma once
// FuzzTargets: the inputs a tamperer controls, each fed to the code that reads it. The libFuzzer
// programs (LANES_FUZZ, clang) and the corpus test of the normal build call the same functions.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Bytes as the text of a JSON asset: parsed, quoted in an error line, read as a scene and as a
// prefab (and the prefab built), as the game and the content check would.
void JsonAsset(const std::uint8_t* data, std::size_t size);

// Bytes as the save file: opened (set aside when bad), every game key read, a value written and
// flushed.
void SaveFile(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
