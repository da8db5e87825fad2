#pragma once
// PngWriter: encodes RGBA pixels as a PNG file with uncompressed ("stored") zlib blocks — big
// files, but no compression library and byte-exact output for screenshots and tests.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

class PngWriter {
public:
    // `rgba` holds width × height × 4 bytes, rows top to bottom as the picture is seen.
    static std::vector<std::uint8_t> Encode(int width, int height, std::span<const std::uint8_t> rgba);
    // False (with the file named in the log) when the file cannot be written or the size is wrong.
    static bool Write(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba);

    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
    static std::uint32_t Adler32(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
