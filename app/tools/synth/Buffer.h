#pragma once
// Buffer: a mono run of float samples at the synthesizer's one sample rate, with mixing and levels.

#include <cstddef>
#include <span>
#include <vector>

namespace synth {

// Every sound the game ships is mono at this rate; phone speakers gain nothing from more.
inline constexpr int kSampleRate = 22050;

class Buffer {
public:
    Buffer() = default;
    explicit Buffer(std::size_t frames);
    static Buffer OfSeconds(double seconds);

    std::size_t Size() const { return samples_.size(); }
    double Duration() const { return static_cast<double>(samples_.size()) / kSampleRate; }
    bool Empty() const { return samples_.empty(); }

    float& operator[](std::size_t i) { return samples_[i]; }
    float operator[](std::size_t i) const { return samples_[i]; }
    std::span<float> Samples() { return samples_; }
    std::span<const float> Samples() const { return samples_; }

    // Adds `other` × gain starting at `offset`, growing this buffer to fit.
    void Mix(const Buffer& other, std::size_t offset, float gain = 1.0f);
    // Adds `other` × gain at `offset` without growing: what runs past the end folds back to the
    // start, so a looped buffer plays note tails across its seam.
    void MixWrapped(const Buffer& other, std::size_t offset, float gain = 1.0f);

    void Scale(float gain);
    void Reverse();
    // Linear ramps at the ends; they keep one-shots from starting or stopping with a click.
    void FadeIn(double seconds);
    void FadeOut(double seconds);
    // Appends silence until the buffer lasts at least `seconds`.
    void PadTo(double seconds);

    float Peak() const;
    float Rms() const;

private:
    std::vector<float> samples_;
};

// Samples covering `seconds`, rounded to the nearest frame.
std::size_t FramesFor(double seconds);

}  // namespace synth
