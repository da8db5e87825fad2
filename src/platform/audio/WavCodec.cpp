/*
 * Turns WAV bytes into an AudioClip and back. Decode walks the RIFF chunks, remembering the format
 * and a view of the sample data, and only after the walk checks the format and has MakeClip copy
 * the samples, so the two chunks may come in either order. A problem found on the way ends
 * decoding with a Result that has a message and no clip. Encode writes a fixed 44-byte header and
 * then the samples in the clip's own format. Numbers are read and written byte by byte as
 * little-endian, whatever the host's own order.
 */
#include "platform/audio/WavCodec.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
// This tag only says that the real one stands further on in the chunk; ReadFormat swaps it out, so
// CheckFormat sees the real tag.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The casts to uint8_t matter where char is signed: a byte of 0x80 or more would otherwise
// sign-extend and spoil the upper bits. The bytes 0x44 0xAC give 0xAC44, which is 44100. Nothing
// is range-checked here, so callers must make sure that both bytes exist.
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

WavCodec::Result Fail(std::string error) { return {nullptr, std::move(error)}; }

std::optional<std::string> ReadFormat(std::string_view chunk, Format& f) {
    if (chunk.size() < 16) return fmt::format("the 'fmt ' chunk has {} bytes; at least 16 are needed", chunk.size());
    f.tag = U16(chunk, 0);
    f.channels = U16(chunk, 2);
    // Capped before the cast so that a rate above the int range cannot turn negative; CheckFormat
    // judges the range afterwards.
    f.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(chunk, 4), 0x7FFFFFFF));
    f.blockAlign = U16(chunk, 12);
    f.bits = U16(chunk, 14);
    if (f.tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (chunk.size() < 40) return std::string("the extensible 'fmt ' chunk is shorter than 40 bytes");
        f.tag = U16(chunk, 24);
    }
    return std::nullopt;
}

// MakeClip relies on this having passed: it divides by blockAlign and by bits / 8, and both are
// nonzero for the formats accepted here.
std::optional<std::string> CheckFormat(const Format& f) {
    const bool pcm16 = f.tag == kFormatPcm && f.bits == 16;
    const bool float32 = f.tag == kFormatFloat && f.bits == 32;
    if (!pcm16 && !float32) {
        return fmt::format("sample format {} with {} bits is not supported; use 16-bit PCM or 32-bit float", f.tag,
                           f.bits);
    }
    if (f.channels < 1 || f.channels > AudioClip::kMaxChannels) {
        return fmt::format("{} channels are not supported; use mono or stereo", f.channels);
    }
    // For 16-bit stereo this expects 2 * 16 / 8 = 4 bytes per frame.
    if (f.blockAlign != f.channels * f.bits / 8) {
        return fmt::format("block align {} does not match {} channels of {} bits", f.blockAlign, f.channels, f.bits);
    }
    if (f.sampleRate <= 0 || f.sampleRate > AudioClip::kMaxSampleRate) {
        return fmt::format("sample rate {} Hz is out of range", f.sampleRate);
    }
    return std::nullopt;
}

WavCodec::Result MakeClip(const Format& f, std::string_view data, std::string name) {
    if (data.size() % static_cast<std::size_t>(f.blockAlign) != 0) {
        return Fail(
            fmt::format("the data chunk holds {} bytes, not whole frames of {} bytes", data.size(), f.blockAlign));
    }
    // Counts samples over all channels, not frames: 400 bytes of 16-bit stereo are 200 samples in
    // 100 frames. The check above ensures that each channel gets equally many.
    const std::size_t count = data.size() / static_cast<std::size_t>(f.bits / 8);
    if (count == 0) return Fail("the data chunk holds no sample frames");
    std::shared_ptr<AudioClip> clip;
    if (f.bits == 16) {
        std::vector<std::int16_t> samples(count);
        // The cast brings back the sign: 0xFFFF becomes -1.
        for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(U16(data, i * 2));
        clip = AudioClip::FromSamples(std::move(name), f.sampleRate, f.channels, std::move(samples));
    } else {
        std::vector<float> samples(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t raw = U32(data, i * 4);
            // Copies the bit pattern; a plain conversion would turn the integer's value into a
            // float instead.
            std::memcpy(&samples[i], &raw, sizeof(float));
        }
        clip = AudioClip::FromSamples(std::move(name), f.sampleRate, f.channels, std::move(samples));
    }
    // FromSamples can hand back no clip, which has to become an error here because callers expect
    // either a clip or a message.
    if (!clip) return Fail("the sample layout is invalid");
    return {std::move(clip), {}};
}

}  // namespace

WavCodec::Result WavCodec::Decode(std::string_view bytes, std::string clipName) {
    if (bytes.size() < 12) return Fail(fmt::format("the file has {} bytes, too short for a WAV header", bytes.size()));
    if (bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return Fail("the file does not start with a RIFF/WAVE header");
    }
    std::optional<Format> format;
    // A view into `bytes`, so samples are not copied until MakeClip. Should a chunk occur twice,
    // the later one replaces the earlier.
    std::optional<std::string_view> data;
    std::size_t at = 12;
    // A chunk header takes 8 bytes; fewer left over at the end are ignored.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared with what remains rather than by adding to `body`, so a huge declared size
        // cannot wrap around. The loop condition keeps the subtraction from going below zero.
        if (size > bytes.size() - body) {
            return Fail(fmt::format("chunk '{}' declares {} bytes but only {} remain; the file is truncated", id, size,
                                    bytes.size() - body));
        }
        const std::string_view chunk = bytes.substr(body, size);
        if (id == "fmt ") {
            Format f;
            if (auto error = ReadFormat(chunk, f)) return Fail(*error);
            format = f;
        } else if (id == "data") {
            data = chunk;
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        at = body + size + (size & 1u);
    }
    if (!format) return Fail("there is no 'fmt ' chunk");
    if (auto error = CheckFormat(*format)) return Fail(*error);
    if (!data) return Fail("there is no 'data' chunk");
    return MakeClip(*format, *data, std::move(clipName));
}

std::string WavCodec::Encode(const AudioClip& clip) {
    const bool isFloat = clip.format() == SampleFormat::Float32;
    const int bits = isFloat ? 32 : 16;
    const auto blockAlign = static_cast<std::uint16_t>(clip.channels() * bits / 8);
    // From the samples held, so a clip whose samples were released writes no length it lacks.
    const std::size_t samples = isFloat ? clip.floatSamples().size() : clip.int16Samples().size();
    const auto dataBytes = static_cast<std::uint32_t>(samples * static_cast<std::size_t>(bits / 8));
    std::string out;
    // 44 is 12 bytes of RIFF header, 24 of 'fmt ' chunk with its own header, and 8 of 'data'
    // header.
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44. For 100 mono 16-bit
    // samples that is 200 data bytes and 236 here. Both sample sizes are even, so the data never
    // needs a pad byte.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, isFloat ? kFormatFloat : kFormatPcm);
    Put16(out, static_cast<std::uint16_t>(clip.channels()));
    Put32(out, static_cast<std::uint32_t>(clip.frequency()));
    // Bytes per second: 44100 Hz with 4-byte frames gives 176400.
    Put32(out, static_cast<std::uint32_t>(clip.frequency()) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, static_cast<std::uint16_t>(bits));
    out += "data";
    Put32(out, dataBytes);
    if (isFloat) {
        for (float s : clip.floatSamples()) {
            std::uint32_t raw = 0;
            std::memcpy(&raw, &s, sizeof(float));
            Put32(out, raw);
        }
    } else {
        for (std::int16_t s : clip.int16Samples()) Put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

}  // namespace engine
