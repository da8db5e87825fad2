// PngReader::Read: a PNG file's bytes to the decoder of the build (libpng, or stb_image in the browser).

#include "platform/core/Log.h"
#include "platform/image/PngReader.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

std::optional<Bitmap> PngReader::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("{}: cannot open the picture; check that the file exists and is readable", file.string());
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Decode(bytes, file.string());
}

}  // namespace engine
