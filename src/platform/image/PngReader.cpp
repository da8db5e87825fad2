/*
 * Decodes PNG bytes held in memory into an RGBA bitmap through libpng's simplified API. The
 * signature, the header and the size limits are checked before pixel memory is allocated, and each
 * failure logs a warning naming the source and returns nullopt.
 */
#include "platform/image/PngReader.h"

#include "platform/core/Log.h"

#include <png.h>

#include <array>
#include <cstring>
#include <vector>

namespace engine {

namespace {
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
}  // namespace

std::optional<Bitmap> PngReader::Decode(std::span<const std::uint8_t> bytes, std::string_view source) {
    // The length test comes first so that memcmp never reads past a short buffer.
    if (bytes.size() < kSignature.size() || std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0) {
        Log::Warning("{}: not a PNG file (it does not start with the PNG signature); save the picture as PNG",
                     source);
        return std::nullopt;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    // libpng rejects the struct unless its version is set and the rest is zeroed.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        Log::Warning("{}: unreadable PNG header ({}); re-export the picture", source, image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    // Checked before the resize, which bounds the allocation at 4096 × 4096 × 4 bytes, or 64 MiB.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxSide) ||
        image.height > static_cast<png_uint_32>(kMaxSide)) {
        Log::Warning("{}: the picture is {}x{} pixels; sides must be 1..{}", source, image.width, image.height,
                     kMaxSide);
        png_image_free(&image);
        return std::nullopt;
    }
    // Set between the two read calls, this makes libpng convert to four 8-bit channels.
    image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap;
    bitmap.width = static_cast<int>(image.width);
    bitmap.height = static_cast<int>(image.height);
    bitmap.rgba.resize(bitmap.byteSize());
    // NOTE: a truncated or corrupt pixel stream fails here, after the header looked fine.
    if (!png_image_finish_read(&image, nullptr, bitmap.rgba.data(), 0, nullptr)) {
        Log::Warning("{}: the PNG's pixel data is damaged or cut short ({}); re-export the picture", source,
                     image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return bitmap;
}

}  // namespace engine
