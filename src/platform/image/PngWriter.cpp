/*
 * Builds a PNG in memory and optionally saves it. Encode puts a filter byte before each row, wraps
 * the result in a zlib stream, either stored or deflated, and frames it as IHDR, IDAT and IEND
 * chunks. Write checks the dimensions against the buffer before it calls Encode, which does no
 * such check itself.
 */
#include "platform/image/PngWriter.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

#include <zlib.h>

namespace engine {

namespace {

// A stored deflate block gives its length in 16 bits, so this is the largest one possible.
constexpr std::size_t kMaxStoredBlock = 65535;

std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Runs one byte through the reflected CRC-32 polynomial, lowest bit first. For n = 128,
        // seven shifts bring c to 1 and the eighth step gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // PNG integers are big-endian: 0x01020304 is appended as 01 02 03 04.
    out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so its range starts here.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, PngWriter::Crc32(std::span(out).subspan(typeAt)));
}

// The zlib stream of `raw` in stored blocks: header, blocks of at most 64 KiB, Adler-32.
std::vector<std::uint8_t> StoredZlib(std::span<const std::uint8_t> raw) {
    std::vector<std::uint8_t> z;
    // Each block costs 5 bytes of framing; the spare 16 cover the last block's 5, the 2-byte
    // header and the 4-byte checksum.
    z.reserve(raw.size() + raw.size() / kMaxStoredBlock * 5 + 16);
    z.push_back(0x78);
    z.push_back(0x01);
    std::size_t at = 0;
    // The body runs at least once, so empty input still produces the final block a valid stream
    // needs.
    do {
        const std::size_t len = std::min(kMaxStoredBlock, raw.size() - at);
        const bool last = at + len == raw.size();
        // The lowest bit marks the final block; the zero bits above it select the stored type and
        // pad to a byte.
        z.push_back(last ? 1 : 0);
        const auto n = static_cast<std::uint16_t>(len);
        // The length is followed by its one's complement, both little-endian: 65535 is written as
        // FF FF 00 00.
        const auto nn = static_cast<std::uint16_t>(~n);
        z.insert(z.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                           static_cast<std::uint8_t>(nn), static_cast<std::uint8_t>(nn >> 8)});
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    } while (at < raw.size());
    // The checksum is taken over the uncompressed bytes and, unlike the block lengths, is
    // big-endian.
    PutU32(z, PngWriter::Adler32(raw));
    return z;
}

// The zlib stream of `raw` at the best compression. NOTE: the same zlib gives the same bytes; the
// committed art is checked by its pixels, not its bytes, so a newer zlib does not break it.
std::vector<std::uint8_t> DeflatedZlib(std::span<const std::uint8_t> raw) {
    // Starts as the worst-case capacity; compress2 overwrites it with the length really used, to
    // which the buffer is then cut.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> z(size);
    if (compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return StoredZlib(raw);
    }
    z.resize(size);
    return z;
}

}  // namespace

// Inverting on entry and exit lets a caller pass an earlier result as `crc` to continue over more
// bytes.
std::uint32_t PngWriter::Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) c = table[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t PngWriter::Adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t kMod = 65521;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t v : bytes) {
        // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half. The
        // single byte 97 gives a = 98 and b = 98, hence 0x00620062; empty input gives 1.
        a = (a + v) % kMod;
        b = (b + a) % kMod;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> PngWriter::Encode(int width, int height, std::span<const std::uint8_t> rgba,
                                            PngCompression compression) {
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    // Each row starts with filter type 0 (none).
    std::vector<std::uint8_t> raw;
    // The extra byte per row is the filter type: a 2 × 2 picture takes 2 × (8 + 1) = 18 bytes.
    raw.reserve(h * (w * 4 + 1));
    for (std::size_t y = 0; y < h; ++y) {
        raw.push_back(0);
        const auto row = rgba.subspan(y * w * 4, w * 4);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", compression == PngCompression::Deflate ? DeflatedZlib(raw) : StoredZlib(raw));
    PutChunk(png, "IEND", {});
    return png;
}

bool PngWriter::Write(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba,
                      PngCompression compression) {
    // Widening before the multiplication keeps large dimensions from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Error("PNG {}: {}x{} pixels need {} bytes of RGBA, got {}", file.string(), width, height,
                   static_cast<long long>(width) * height * 4, rgba.size());
        return false;
    }
    const std::vector<std::uint8_t> png = Encode(width, height, rgba, compression);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        Log::Error("PNG {}: cannot write the file; check that its folder exists and is writable", file.string());
        return false;
    }
    return true;
}

}  // namespace engine
