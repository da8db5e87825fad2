// PngReader for the browser build: stb_image (shipped with emscripten) in place of libpng, with
// the same checks and messages as the desktop reader.

#include "platform/image/PngReader.h"

#include "platform/core/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {

namespace {
// The fixed eight bytes that open every PNG file.
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
}  // namespace

std::optional<Bitmap> PngReader::Decode(std::span<const std::uint8_t> bytes, std::string_view source) {
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        Log::Warning("{}: not a PNG file (it does not start with the PNG signature); save the picture as PNG",
                     source);
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // stb_image takes the length as an int, so larger inputs are capped at its maximum instead of
    // turning negative.
    const auto size = static_cast<int>(std::min<std::size_t>(bytes.size(), 0x7fffffff));
    // Reads only the header, so the size limits below are checked before memory for the pixels is
    // allocated.
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels)) {
        Log::Warning("{}: unreadable PNG header ({}); re-export the picture", source, stbi_failure_reason());
        return std::nullopt;
    }
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Log::Warning("{}: the picture is {}x{} pixels; sides must be 1..{}", source, width, height, kMaxSide);
        return std::nullopt;
    }
    // The final 4 makes stb_image return RGBA whatever the file holds, while channels still
    // receives the file's own count. A 2x3 picture therefore gives 24 bytes.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4);
    if (!pixels) {
        Log::Warning("{}: the PNG's pixel data is damaged or cut short ({}); re-export the picture", source,
                     stbi_failure_reason());
        return std::nullopt;
    }
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    // The pixels belong to stb_image, so they are copied into the bitmap before its buffer is
    // released. The sides are set before byteSize() is asked how much to copy.
    bitmap.rgba.assign(pixels, pixels + bitmap.byteSize());
    stbi_image_free(pixels);
    return bitmap;
}

}  // namespace engine
