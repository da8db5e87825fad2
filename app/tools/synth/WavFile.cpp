/*
 * Converts between sample buffers and the bytes of a 16-bit PCM WAV file. Encode lays out a
 * 44-byte header and then the samples, byte by byte, so the result does not depend on the
 * machine's byte order; Save puts those bytes on disk. Parse goes the other way, moving a Reader
 * from chunk to chunk: it needs the format chunk before the data chunk, and returns as soon as the
 * data is read.
 */
#include "synth/WavFile.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>

namespace synth {

namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kBits = 16;
constexpr std::uint32_t kFmtSize = 16;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Lowest byte first: 0x12345678 goes out as 78 56 34 12.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

// The parameter type accepts only arrays of five chars, so a tag of the wrong length does not
// compile; the closing null is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Little-endian reads over a byte span; every read is checked against the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Compares against what is left, because at_ + n could wrap for a huge n.
    bool Has(std::size_t n) const { return bytes_.size() - at_ >= n; }
    std::size_t Left() const { return bytes_.size() - at_; }
    std::size_t At() const { return at_; }
    void Skip(std::size_t n) { at_ += std::min(n, Left()); }
    // Makes no check itself: the caller confirms the bytes with Has first. The same holds for U32
    // and FourCc.
    std::uint16_t U16() {
        const std::uint16_t v = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return v;
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += 4;
        return v;
    }
    std::string_view FourCc() {
        const std::string_view tag(reinterpret_cast<const char*>(bytes_.data() + at_), 4);
        at_ += 4;
        return tag;
    }
    std::span<const std::uint8_t> Bytes(std::size_t from, std::size_t n) const { return bytes_.subspan(from, n); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

std::optional<WavData> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

// Parse has already confirmed that size bytes are left, so 16 or more cover the fixed fields. The
// extra bytes of a longer chunk are skipped, which leaves the reader at the chunk's end.
bool ReadFmt(Reader& r, std::uint32_t size, WavData& wav) {
    if (size < kFmtSize) return false;
    wav.format = r.U16();
    wav.channels = r.U16();
    wav.sampleRate = r.U32();
    wav.byteRate = r.U32();
    wav.blockAlign = r.U16();
    wav.bitsPerSample = r.U16();
    r.Skip(size - kFmtSize);
    return true;
}

}  // namespace

std::int16_t WavFile::ToPcm16(float sample) {
    // Clamping comes first so that the rounded value fits 16 bits. 0.5 scales to 16383.5 and
    // rounds away from zero to 16384.
    const double scaled = std::clamp(static_cast<double>(sample), -1.0, 1.0) * 32767.0;
    return static_cast<std::int16_t>(std::lround(scaled));
}

std::vector<std::uint8_t> WavFile::Encode(const Buffer& buffer) {
    const auto dataSize = static_cast<std::uint32_t>(buffer.Size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // For 100 samples dataSize is 200, this field is 236 and the file is 244 bytes long; Parse
    // expects the same difference of 8.
    Put32(out, 36 + dataSize);  // everything after this field
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, kFmtSize);
    Put16(out, kPcm);
    Put16(out, 1);  // mono
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * 2);  // byte rate
    Put16(out, 2);                // block align: one 16-bit frame
    Put16(out, kBits);
    PutTag(out, "data");
    Put32(out, dataSize);
    for (const float s : buffer.Samples()) Put16(out, static_cast<std::uint16_t>(ToPcm16(s)));
    return out;
}

bool WavFile::Save(const std::string& path, const Buffer& buffer) {
    const std::vector<std::uint8_t> bytes = Encode(buffer);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        engine::Log::Error("synth: cannot open '{}' for writing ({}); check that the folder exists and is writable",
                           path, std::strerror(errno));
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream buffers what it is given, so a full disk may show only at the flush. A failed
    // write above is caught here too, as the stream stays in its failed state.
    if (!file.flush()) {
        engine::Log::Error("synth: writing '{}' failed after opening it ({}); check the free space", path,
                           std::strerror(errno));
        return false;
    }
    return true;
}

std::optional<WavData> WavFile::Parse(std::span<const std::uint8_t> bytes, std::string* error) {
    Reader r(bytes);
    WavData wav;
    if (!r.Has(12)) return Fail(error, "shorter than a RIFF header (12 bytes)");
    if (r.FourCc() != "RIFF") return Fail(error, "does not start with 'RIFF'");
    wav.riffSize = r.U32();
    if (r.FourCc() != "WAVE") return Fail(error, "RIFF form is not 'WAVE'");
    if (wav.riffSize != bytes.size() - 8) return Fail(error, "RIFF size field does not match the file length");

    bool haveFmt = false;
    while (r.Has(8)) {
        const std::string_view tag = r.FourCc();
        const std::uint32_t size = r.U32();
        if (!r.Has(size)) return Fail(error, "a chunk runs past the end of the file");
        if (tag == "fmt ") {
            if (!ReadFmt(r, size, wav)) return Fail(error, "'fmt ' chunk is shorter than 16 bytes");
            haveFmt = true;
        } else if (tag == "data") {
            if (!haveFmt) return Fail(error, "'data' chunk comes before the 'fmt ' chunk");
            if (wav.format != kPcm || wav.bitsPerSample != kBits || wav.channels == 0) {
                return Fail(error, "only 16-bit integer PCM is supported");
            }
            // With at least one channel this makes blockAlign 2 or more, so the loop below moves
            // forward and data[i + 1] stays inside the frame.
            if (wav.blockAlign != wav.channels * 2) return Fail(error, "block align does not match the channels");
            wav.dataSize = size;
            const std::span<const std::uint8_t> data = r.Bytes(r.At(), size);
            // Steps a whole frame but takes its first two bytes: stereo has a blockAlign of 4, so
            // bytes 0-1 and 4-5 are read. An incomplete last frame is dropped.
            for (std::size_t i = 0; i + wav.blockAlign <= data.size(); i += wav.blockAlign) {
                wav.samples.push_back(static_cast<std::int16_t>(data[i] | (data[i + 1] << 8)));
            }
            return wav;
        } else {
            r.Skip(size);
        }
        // The size field leaves out the padding byte: a 5-byte chunk takes up 6. Skip stops at the
        // end, so a file lacking the last pad byte does no harm.
        if (size % 2 == 1) r.Skip(1);  // chunks are padded to an even length
    }
    return Fail(error, haveFmt ? "no 'data' chunk" : "no 'fmt ' chunk");
}

}  // namespace synth
