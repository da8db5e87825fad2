#pragma once
// AudioClip: a sound held in memory as interleaved PCM frames, loaded from assets/audio/<name>.wav
// or made in code.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SampleFormat { Int16, Float32 };

class AudioClip {
    struct Token {};

public:
    static constexpr std::string_view StaticTypeName() { return "AudioClip"; }
    static constexpr int kMaxChannels = 2;
    static constexpr int kMaxSampleRate = 384000;

    // Interleaved samples (left, right, left, …). None, with the reason logged, when the rate is
    // not positive, the channel count is not 1 or 2, or the samples do not fill whole frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> interleaved);
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> interleaved);

    // The text of what is wrong with the layout, empty when it is valid.
    static std::string CheckLayout(int sampleRate, int channels, std::size_t sampleCount);

    AudioClip(Token, std::string name, int sampleRate, int channels, std::vector<float> f, std::vector<std::int16_t> i,
              SampleFormat format);

    const std::string& name() const { return name_; }
    int frequency() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return frames_; }
    float length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }
    SampleFormat format() const { return format_; }

    // Exactly one of the two is filled, as `format()` says.
    std::span<const float> floatSamples() const { return floats_; }
    std::span<const std::int16_t> int16Samples() const { return ints_; }
    // In -1..1 whatever the storage.
    float SampleAt(std::size_t frame, int channel) const;

    // The WAV the samples were decoded from, so they can be let go once a device holds its own copy.
    void SetSourceFile(std::filesystem::path file) { sourceFile_ = std::move(file); }
    bool CanReleaseSamples() const { return !sourceFile_.empty(); }
    bool hasSamples() const { return !floats_.empty() || !ints_.empty(); }
    // Drops the samples of a clip read from a file (a clip made in code keeps them); its layout and
    // length stay. NOTE: a clip without samples reads as silence until EnsureSamples.
    void ReleaseSamples();
    // Decodes the file again when the samples were released; false, with the reason logged, when the
    // file is gone or no longer matches the clip's layout.
    bool EnsureSamples();

private:
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::size_t frames_ = 0;
    SampleFormat format_ = SampleFormat::Int16;
    std::vector<float> floats_;
    std::vector<std::int16_t> ints_;
    std::filesystem::path sourceFile_;
};

}  // namespace engine
