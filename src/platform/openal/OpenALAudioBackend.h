#pragma once
// OpenALAudioBackend: the audio back end over OpenAL Soft — clips become AL buffers (16-bit PCM),
// voices are AL sources taken from a pool made when the device opens. Sound is plain 2-D: no
// distance model, every source sits on the listener.

#include "platform/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class OpenALAudioBackend : public AudioBackend {
public:
    static constexpr int kDefaultVoiceCount = 64;

    struct Options {
        std::string deviceName;  // empty: the system's default output
        int voiceCount = kDefaultVoiceCount;
        // > 0: no output device; Advance mixes that many mono frames a second into memory
        // (OpenAL Soft's loopback device). For tests and offline rendering.
        int offlineSampleRate = 0;
    };

    OpenALAudioBackend();
    explicit OpenALAudioBackend(Options options);
    ~OpenALAudioBackend() override;
    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    std::string_view name() const override { return "openal"; }
    // NOTE: one OpenAL back end may be open at a time: AL calls go to the one current context.
    bool Open(std::string& error) override;
    void Close() override;
    bool isOpen() const override;
    void SetDevicePaused(bool paused) override;

    AudioBufferId Upload(const AudioClip& clip) override;
    void Release(AudioBufferId buffer) override;

    AudioVoiceId CreateVoice() override;
    void DestroyVoice(AudioVoiceId voice) override;
    void SetBuffer(AudioVoiceId voice, AudioBufferId buffer) override;
    void SetGain(AudioVoiceId voice, float gain) override;
    void SetPitch(AudioVoiceId voice, float pitch) override;
    void SetLooping(AudioVoiceId voice, bool looping) override;
    void Play(AudioVoiceId voice) override;
    void Pause(AudioVoiceId voice) override;
    void Stop(AudioVoiceId voice) override;
    void Seek(AudioVoiceId voice, double seconds) override;
    VoiceState State(AudioVoiceId voice) const override;
    double Position(AudioVoiceId voice) const override;
    // Offline: mixes the elapsed time. With a device: only notices a lost device (once).
    void Advance(double realSeconds) override;

    // Offline only: mixes out.size() mono frames now. False when not open offline.
    bool Render(std::span<float> out);

    // The name OpenAL gives the open device; empty when closed.
    std::string deviceName() const;
    int voiceCapacity() const { return static_cast<int>(voices_.size()); }
    int bufferCount() const { return static_cast<int>(buffers_.size()); }
    // OpenAL errors seen since the device opened (each is logged).
    int errorCount() const { return errorCount_; }
    // The values OpenAL holds for a voice, for tests. Zeros for an unknown id.
    float gainOf(AudioVoiceId voice) const;
    float pitchOf(AudioVoiceId voice) const;
    bool loopingOf(AudioVoiceId voice) const;
    // A buffer's sample size in bits as OpenAL stores it; 0 for an unknown id.
    int bitsOf(AudioBufferId buffer) const;

private:
    struct Voice {
        unsigned source = 0;  // the AL source name
        bool live = false;
        AudioBufferId buffer = 0;
        // A seek made while stopped: AL applies it at the next play but reads 0 until then.
        double pendingSeek = -1.0;
    };
    struct Buffer {
        AudioBufferId id = 0;  // the AL buffer name
        double length = 0.0;   // seconds
    };

    bool OpenDevice(std::string& error);
    bool MakeVoices(std::string& error);
    void Teardown();
    Voice* At(AudioVoiceId voice);
    const Voice* At(AudioVoiceId voice) const;
    const Buffer* FindBuffer(AudioBufferId buffer) const;
    void ResetSource(const Voice& v);
    // Logs an AL error raised by `what` (the first few of them); true when there was none.
    bool Check(const char* what) const;
    void WatchConnection();

    struct Device;  // the ALC handles and extension entry points, kept out of this header

    Options options_;
    std::unique_ptr<Device> device_;
    std::vector<Voice> voices_;
    std::vector<Buffer> buffers_;
    std::vector<std::int16_t> convertScratch_;
    std::vector<float> renderScratch_;
    double pendingFrames_ = 0.0;  // offline: the fraction of a frame not mixed yet
    bool devicePaused_ = false;
    bool pausedByDevice_ = false;  // the device itself is paused (ALC_SOFT_pause_device)
    std::vector<AudioVoiceId> pausedForDevice_;  // without that extension: the voices we paused
    bool warnedDisconnected_ = false;
    mutable int errorCount_ = 0;
};

}  // namespace engine
