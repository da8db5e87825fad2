#pragma once
// PngReader: decodes PNG files (any bit depth and colour type) into RGBA bitmaps with libpng.

#include "platform/image/Bitmap.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

class PngReader {
public:
    // Pictures wider or taller than this are refused: no phone GPU takes them as one texture.
    static constexpr int kMaxSide = 4096;

    // nullopt (with a warning naming `source`) when the bytes are not a whole, valid PNG.
    static std::optional<Bitmap> Decode(std::span<const std::uint8_t> bytes, std::string_view source);
    // nullopt (with a warning naming the file) when it cannot be read or is not a valid PNG.
    static std::optional<Bitmap> Read(const std::filesystem::path& file);
};

}  // namespace engine
