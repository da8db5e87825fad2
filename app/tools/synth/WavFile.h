#pragma once
// WavFile: 16-bit PCM RIFF/WAVE encoding of a buffer, and a strict reader for checking files.

#include "synth/Buffer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace synth {

// What a WAV file's header says, plus its samples (first channel only when there are several).
struct WavData {
    std::uint32_t riffSize = 0;
    std::uint16_t format = 0;  // 1 = integer PCM
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataSize = 0;
    std::vector<std::int16_t> samples;
};

class WavFile {
public:
    // Rounds to the nearest step; out-of-range input is held at ±32767 (never −32768).
    static std::int16_t ToPcm16(float sample);

    // Mono, 16-bit, kSampleRate: "RIFF" + "fmt " (16 bytes) + "data".
    static std::vector<std::uint8_t> Encode(const Buffer& buffer);
    // Writes Encode(buffer); logs what went wrong and returns false if the file cannot be written.
    static bool Save(const std::string& path, const Buffer& buffer);

    // Reads 16-bit PCM; skips chunks it does not know. On failure, none and `error` says why.
    static std::optional<WavData> Parse(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
};

}  // namespace synth
