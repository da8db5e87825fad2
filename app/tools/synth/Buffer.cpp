/*
 * Holds the sample arithmetic that sounds are built from. Durations become frame counts through
 * FramesFor, and mixing is plain addition without a limit, so sums may pass 1 and Peak and Scale
 * are there to measure and correct the level.
 */
#include "synth/Buffer.h"

#include <algorithm>
#include <cmath>

namespace synth {

std::size_t FramesFor(double seconds) {
    // 0.001 s is 22.05 frames and gives 22; negative times give 0.
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

Buffer::Buffer(std::size_t frames) : samples_(frames, 0.0f) {}

Buffer Buffer::OfSeconds(double seconds) { return Buffer(FramesFor(seconds)); }

void Buffer::Mix(const Buffer& other, std::size_t offset, float gain) {
    // An offset beyond the current end leaves silence in the gap.
    if (offset + other.Size() > samples_.size()) samples_.resize(offset + other.Size(), 0.0f);
    for (std::size_t i = 0; i < other.Size(); ++i) samples_[offset + i] += other[i] * gain;
}

void Buffer::MixWrapped(const Buffer& other, std::size_t offset, float gain) {
    const std::size_t n = samples_.size();
    // Must come before the modulo, which is undefined for 0.
    if (n == 0) return;
    std::size_t at = offset % n;
    for (std::size_t i = 0; i < other.Size(); ++i) {
        samples_[at] += other[i] * gain;
        if (++at == n) at = 0;
    }
}

void Buffer::Scale(float gain) {
    for (float& s : samples_) s *= gain;
}

void Buffer::Reverse() { std::reverse(samples_.begin(), samples_.end()); }

void Buffer::FadeIn(double seconds) {
    const std::size_t n = std::min(FramesFor(seconds), samples_.size());
    // With n = 4 the factors are 0, 0.25, 0.5 and 0.75. An empty range skips the loop, and with it
    // the division.
    for (std::size_t i = 0; i < n; ++i) samples_[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Buffer::FadeOut(double seconds) {
    const std::size_t n = std::min(FramesFor(seconds), samples_.size());
    const std::size_t start = samples_.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        // Mirrors FadeIn, so the last sample is multiplied by exactly 0.
        samples_[start + i] *= static_cast<float>(n - 1 - i) / static_cast<float>(n);
    }
}

void Buffer::PadTo(double seconds) {
    const std::size_t n = FramesFor(seconds);
    if (n > samples_.size()) samples_.resize(n, 0.0f);
}

float Buffer::Peak() const {
    float peak = 0.0f;
    for (const float s : samples_) peak = std::max(peak, std::fabs(s));
    return peak;
}

float Buffer::Rms() const {
    if (samples_.empty()) return 0.0f;
    double sum = 0.0;
    // Summed in double, since a float total would lose small squares over a long buffer.
    for (const float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

}  // namespace synth
