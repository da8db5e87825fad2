/*
 * Checks the PNG encoder by taking its bytes apart again and comparing the pixels with those put
 * in. Decode walks the chunks, joins the image data and unwraps it down to plain RGBA, reporting
 * each mismatch as a test failure on the way. It recomputes checksums with the writer's own Crc32
 * and Adler32, so a mistake there would go unseen by the round trip; a separate test therefore
 * pins both to published values.
 */
#include "platform/gles/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

// Reads four bytes with the highest first, as PNG stores its numbers: 00 00 01 02 gives 258. The
// caller must make sure that at + 3 is inside b.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// What Decode recovers: rgba holds the rows from the top without their filter bytes, and chunks
// holds the type names in file order.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<std::string> chunks;
};

// A decoder for exactly what the writer makes: checks every CRC, inflates stored blocks only,
// checks the Adler-32 and takes filter type 0 rows.
Decoded Decode(const std::vector<std::uint8_t>& png) {
    Decoded out;
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    std::vector<std::uint8_t> zlib;
    // Chunks start after the 8-byte signature. Each one costs 12 bytes besides its data: length,
    // type and CRC, four each.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = ReadU32(png, at);
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // The CRC covers the type and the data but not the length field, hence the start at + 4
        // and the extra 4 bytes.
        const std::span<const std::uint8_t> typeAndData(png.data() + at + 4, length + 4);
        EXPECT_EQ(PngWriter::Crc32(typeAndData), ReadU32(png, at + 8 + length)) << type;
        out.chunks.push_back(type);
        const auto* data = png.data() + at + 8;
        if (type == "IHDR") {
            out.width = static_cast<int>(ReadU32(png, at + 8));
            out.height = static_cast<int>(ReadU32(png, at + 12));
            EXPECT_EQ(data[8], 8);  // bit depth
            EXPECT_EQ(data[9], 6);  // RGBA
        }
        // PNG lets one zlib stream run across several IDAT chunks, so the data is joined before
        // any of it is inflated.
        if (type == "IDAT") zlib.insert(zlib.end(), data, data + length);
        at += 12 + length;
    }
    EXPECT_EQ((zlib[0] * 256 + zlib[1]) % 31, 0) << "zlib header check bits";
    std::vector<std::uint8_t> raw;
    std::size_t at = 2;
    bool last = false;
    while (!last) {
        // The lowest bit marks the last block and the next two give its type, 0 for stored. With
        // zero padding up to the byte's end, the whole byte can only be 0 or 1.
        last = (zlib[at] & 1) != 0;
        EXPECT_EQ(zlib[at] >> 1, 0) << "only stored blocks";
        // Deflate puts the low byte first here, unlike PNG's own fields. The second number is the
        // first with its bits flipped, a check on the length.
        const unsigned len = zlib[at + 1] | (zlib[at + 2] << 8);
        const unsigned nlen = zlib[at + 3] | (zlib[at + 4] << 8);
        EXPECT_EQ(len ^ 0xFFFFu, nlen);
        raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at + 5),
                   zlib.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
        at += 5 + len;
    }
    // After the last block only the Adler-32 of the uncompressed bytes is left, again with its
    // high byte first.
    EXPECT_EQ(PngWriter::Adler32(raw), ReadU32(zlib, at));
    EXPECT_EQ(at + 4, zlib.size());
    // One filter byte goes before each row's pixels: a 3-pixel row takes 13 bytes, so 3×2 makes
    // 26.
    const std::size_t row = static_cast<std::size_t>(out.width) * 4 + 1;
    EXPECT_EQ(raw.size(), row * static_cast<std::size_t>(out.height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(out.height); ++y) {
        EXPECT_EQ(raw[y * row], 0) << "filter type of row " << y;
        out.rgba.insert(out.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(y * row + 1),
                        raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
    }
    return out;
}

TEST(PngWriter, ChecksumsMatchTheirStandardCheckValues) {
    const std::string digits = "123456789";
    const std::string word = "Wikipedia";
    EXPECT_EQ(PngWriter::Crc32({reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size()}), 0xCBF43926u);
    EXPECT_EQ(PngWriter::Adler32({reinterpret_cast<const std::uint8_t*>(word.data()), word.size()}), 0x11E60398u);
    EXPECT_EQ(PngWriter::Adler32({}), 1u);
}

TEST(PngWriter, RoundTripsSmallAndMultiBlockImages) {
    // 3×2 fits one stored block; 200×100 (80 100 raw bytes) needs two.
    for (const auto& [w, h] : {std::pair{3, 2}, std::pair{200, 100}}) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
        // Without the i / 13 term the bytes would repeat every 256, and data shifted by that much
        // could still compare equal.
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>((i * 7 + i / 13) & 0xFF);
        const Decoded d = Decode(PngWriter::Encode(w, h, rgba));
        EXPECT_EQ(d.width, w);
        EXPECT_EQ(d.height, h);
        EXPECT_EQ(d.rgba, rgba) << w << "x" << h;
        EXPECT_EQ(d.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    }
}

TEST(PngWriter, RefusesPixelsThatDoNotMatchTheSize) {
    // A 4×4 picture needs 64 bytes, so 10 must be refused, and without leaving a file behind.
    const std::vector<std::uint8_t> tooFew(10);
    const auto file = std::filesystem::temp_directory_path() / "lanes_png_writer_bad.png";
    EXPECT_FALSE(PngWriter::Write(file, 4, 4, tooFew));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace engine
