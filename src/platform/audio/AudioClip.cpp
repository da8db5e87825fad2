/*
 * Makes clips from checked sample data, and lets a clip that came from a file drop its samples and
 * get them back later. Both FromSamples overloads go through CheckLayout before the constructor
 * runs, which relies on that check. ReleaseSamples keeps the layout and frame count, and
 * EnsureSamples accepts the decoded file only if it still agrees with them.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/WavCodec.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

#include <cmath>

namespace engine {

// The channel count is checked before the remainder is taken, so a count of 0 cannot cause a
// division by zero. Five stereo samples leave a remainder of 1 and are refused; six make three
// frames.
std::string AudioClip::CheckLayout(int sampleRate, int channels, std::size_t sampleCount) {
    if (sampleRate <= 0 || sampleRate > kMaxSampleRate) {
        return fmt::format("sample rate {} Hz is out of range (1..{} Hz)", sampleRate, kMaxSampleRate);
    }
    if (channels < 1 || channels > kMaxChannels) {
        return fmt::format("{} channels are not supported; use mono or stereo", channels);
    }
    if (sampleCount == 0) return "there are no samples";
    if (sampleCount % static_cast<std::size_t>(channels) != 0) {
        return fmt::format("{} samples do not make whole frames of {} channels", sampleCount, channels);
    }
    return {};
}

// Divides by the channel count without a check, so the layout must have passed CheckLayout.
// frames_ is declared before floats_ and ints_, so the sizes are read before the vectors are moved
// away; reordering those members would break the count.
AudioClip::AudioClip(Token, std::string name, int sampleRate, int channels, std::vector<float> f,
                     std::vector<std::int16_t> i, SampleFormat format)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_((format == SampleFormat::Float32 ? f.size() : i.size()) / static_cast<std::size_t>(channels)),
      format_(format),
      floats_(std::move(f)),
      ints_(std::move(i)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> interleaved) {
    if (std::string error = CheckLayout(sampleRate, channels, interleaved.size()); !error.empty()) {
        Log::Error("audio clip '{}' cannot be made: {}", name, error);
        return nullptr;
    }
    // Non-finite samples would poison a mixer; they read as silence.
    for (float& s : interleaved) {
        if (!std::isfinite(s)) s = 0.0f;
    }
    return std::make_shared<AudioClip>(Token{}, std::move(name), sampleRate, channels, std::move(interleaved),
                                       std::vector<std::int16_t>{}, SampleFormat::Float32);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> interleaved) {
    if (std::string error = CheckLayout(sampleRate, channels, interleaved.size()); !error.empty()) {
        Log::Error("audio clip '{}' cannot be made: {}", name, error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(Token{}, std::move(name), sampleRate, channels, std::vector<float>{},
                                       std::move(interleaved), SampleFormat::Int16);
}

float AudioClip::SampleAt(std::size_t frame, int channel) const {
    if (frame >= frames_ || channel < 0 || channel >= channels_ || !hasSamples()) return 0.0f;
    // Frame 3 of the right channel in a stereo clip is at 3 * 2 + 1 = 7. Dividing 16-bit values by
    // 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    const std::size_t i = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
    return format_ == SampleFormat::Float32 ? floats_[i] : static_cast<float>(ints_[i]) / 32768.0f;
}

void AudioClip::ReleaseSamples() {
    if (!CanReleaseSamples()) return;
    // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<float>().swap(floats_);
    std::vector<std::int16_t>().swap(ints_);
}

bool AudioClip::EnsureSamples() {
    // Nothing to decode when samples are present, and nothing to decode from without a source
    // file; the answer is then simply whether there are samples.
    if (hasSamples() || !CanReleaseSamples()) return hasSamples();
    const std::optional<std::string> bytes = ReadTextFile(sourceFile_);
    if (!bytes) {
        Log::Error("audio clip '{}': {} could not be read again; the clip stays silent", name_, sourceFile_.string());
        return false;
    }
    WavCodec::Result again = WavCodec::Decode(*bytes, name_);
    // The rate, channels, frame count and format outlived the release and may have been used
    // since, so a file that differs in any of them is refused rather than mixed with the old
    // values.
    if (!again.clip || again.clip->sampleRate_ != sampleRate_ || again.clip->channels_ != channels_ ||
        again.clip->frames_ != frames_ || again.clip->format_ != format_) {
        Log::Error("audio clip '{}': {} changed since it was loaded ({}); the clip stays silent until the game "
                   "restarts",
                   name_, sourceFile_.string(), again.clip ? "another layout or length" : again.error);
        return false;
    }
    floats_ = std::move(again.clip->floats_);
    ints_ = std::move(again.clip->ints_);
    return true;
}

}  // namespace engine
