#pragma once
// PngWriter: encodes RGBA pixels as a PNG file. Stored (uncompressed) zlib blocks by default —
// big files, but byte-exact output for screenshots and tests; deflated for committed art.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

enum class PngCompression { Stored, Deflate };

class PngWriter {
public:
    // `rgba` holds width × height × 4 bytes, rows top to bottom as the picture is seen.
    static std::vector<std::uint8_t> Encode(int width, int height, std::span<const std::uint8_t> rgba,
                                            PngCompression compression = PngCompression::Stored);
    // False (with the file named in the log) when the file cannot be written or the size is wrong.
    static bool Write(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba,
                      PngCompression compression = PngCompression::Stored);

    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
    static std::uint32_t Adler32(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
