/*
 * Runs pictures from memory through the PNG writer and reader and compares the pixels that come
 * back, then gives the reader input it has to refuse. Pixel tests go from raw RGBA to PNG bytes to
 * a decoded bitmap, with libpng itself standing in as writer for the grey picture. Failure tests
 * look at two things together: the empty result, and the captured log, which must name the source
 * the caller passed in.
 */
#include "platform/image/PngReader.h"
#include "platform/image/PngWriter.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Builds rows top to bottom, four bytes a pixel. Each channel has its own formula, so swapped
// axes, rows or channels change the result. The casts wrap at 256: x = 7 gives red 259, stored as
// 3, and x = 299 gives alpha -44, stored as 212.
std::vector<std::uint8_t> Pattern(int w, int h) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 11),
                                     static_cast<std::uint8_t>((x ^ y) * 5), static_cast<std::uint8_t>(255 - x)});
    return rgba;
}

TEST(PngReader, ReadsWhatTheWriterWritesStoredOrDeflated) {
    for (const auto compression : {PngCompression::Stored, PngCompression::Deflate}) {
        // The largest size is 312000 raw bytes, more than the 65535 one stored deflate block can
        // hold, so the data has to span several.
        for (const auto& [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{300, 260}}) {
            const auto rgba = Pattern(w, h);
            const auto png = PngWriter::Encode(w, h, rgba, compression);
            const auto bitmap = PngReader::Decode(png, "pattern.png");
            ASSERT_TRUE(bitmap) << w << "x" << h;
            EXPECT_EQ(bitmap->width, w);
            EXPECT_EQ(bitmap->height, h);
            EXPECT_TRUE(bitmap->rgba == rgba) << w << "x" << h;
        }
    }
    // One repeated value over 262144 bytes; the limit below works out at 13107 bytes.
    const auto flat = std::vector<std::uint8_t>(256 * 256 * 4, 90);
    EXPECT_LT(PngWriter::Encode(256, 256, flat, PngCompression::Deflate).size(), flat.size() / 20)
        << "flat art deflates to a fraction";
}

TEST(PngReader, ExpandsGreyPicturesToOpaqueRgba) {
    // Written by libpng itself, in a colour type our writer never makes.
    const std::uint8_t grey[] = {0, 128, 255, 64};
    // libpng's simplified API expects the struct zeroed before its version and other fields are
    // set, so the memset has to come first.
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed. The second call writes into a vector
    // of that size. A row stride of 0 means tightly packed rows.
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, grey, 0, nullptr));
    std::vector<std::uint8_t> png(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, grey, 0, nullptr));
    const auto bitmap = PngReader::Decode(png, "grey.png");
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->rgba.size(), 16u);
    // Pixel (1, 0) is the second grey value, 128, and (1, 1) is the fourth, 64. Grey is repeated
    // in channels 0 to 2, and channel 3 is filled with 255.
    EXPECT_EQ(bitmap->pixel(1, 0)[0], 128);
    EXPECT_EQ(bitmap->pixel(1, 0)[2], 128);
    EXPECT_EQ(bitmap->pixel(1, 1)[1], 64);
    EXPECT_EQ(bitmap->pixel(1, 1)[3], 255);
}

TEST(PngReader, BadBytesAreAWarningNamingTheSource) {
    const auto good = PngWriter::Encode(16, 16, Pattern(16, 16));
    const std::string text = "{\"size\": [16, 16]}";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    // Each row gets further into the file than a plain non-PNG would: 8 bytes is exactly the PNG
    // signature, half the file still has its header, and the wide picture is whole but one pixel
    // over the limit.
    std::vector<Case> cases = {
        {"empty", {}, "not a PNG file"},
        {"text", {text.begin(), text.end()}, "not a PNG file"},
        {"signature only", {good.begin(), good.begin() + 8}, "unreadable PNG header"},
        {"cut in the pixels", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}, "cut short"},
        {"too wide", PngWriter::Encode(PngReader::kMaxSide + 1, 1, std::vector<std::uint8_t>((PngReader::kMaxSide + 1) * 4)),
         "sides must be 1.."},
    };
    // A flipped bit in the pixel data: the checksums catch it.
    std::vector<std::uint8_t> flipped = good;
    // The closing IEND chunk takes 12 bytes and the checksum before it 4, so 40 from the end lies
    // ahead of both.
    flipped[flipped.size() - 40] ^= 0x10;
    cases.push_back({"corrupt", flipped, "damaged"});
    for (const Case& c : cases) {
        // A fresh capture per case keeps the count of one from including earlier warnings.
        LogCapture log;
        EXPECT_FALSE(PngReader::Decode(c.bytes, "sprites/Fixture.png")) << c.what;
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << c.what;
        EXPECT_TRUE(log.Contains("sprites/Fixture.png")) << c.what;
        EXPECT_TRUE(log.Contains(c.says)) << c.what << ": " << log.Entries().front().text;
    }
}

TEST(PngReader, MissingFilesAreAWarningNamingThem) {
    LogCapture log;
    EXPECT_FALSE(PngReader::Read("/no/such/folder/Coin.png"));
    EXPECT_TRUE(log.Contains("/no/such/folder/Coin.png: cannot open"));

    const auto file = std::filesystem::temp_directory_path() / "lanes_png_reader_test.png";
    ASSERT_TRUE(PngWriter::Write(file, 3, 2, Pattern(3, 2)));
    const auto bitmap = PngReader::Read(file);
    // Removed before the assertion, which would otherwise leave the file behind when it fails.
    std::filesystem::remove(file);
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(bitmap->rgba == Pattern(3, 2));
}

}  // namespace
}  // namespace engine
