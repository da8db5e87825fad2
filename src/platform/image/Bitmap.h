#pragma once
// Bitmap: an RGBA picture in memory, 8 bits a channel, rows top to bottom as the picture is seen.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, straight (not premultiplied) alpha

    bool empty() const { return width <= 0 || height <= 0; }
    std::size_t byteSize() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
    // NOTE: no bounds check; x in [0, width), y in [0, height).
    std::uint8_t* pixel(int x, int y) {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
    const std::uint8_t* pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

}  // namespace engine
