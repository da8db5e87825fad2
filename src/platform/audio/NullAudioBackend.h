#pragma once
// NullAudioBackend: a device that plays nothing but keeps every voice's time, gain and pitch, for
// headless runs and tests. A voice advances by real time × pitch and stops at its buffer's end
// unless it loops.

#include "platform/audio/AudioBackend.h"

#include <vector>

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        bool live = false;
        AudioBufferId buffer = 0;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool looping = false;
        VoiceState state = VoiceState::Stopped;
        double position = 0.0;
    };

    NullAudioBackend();

    std::string_view name() const override { return "null"; }
    bool Open(std::string& error) override;
    void Close() override;
    bool isOpen() const override { return open_; }
    void SetDevicePaused(bool paused) override { devicePaused_ = paused; }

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
    void Advance(double realSeconds) override;

    // What the device was told, for tests. None for an unknown id.
    const Voice* Find(AudioVoiceId voice) const;
    int playingCount() const;
    int bufferCount() const;
    bool devicePaused() const { return devicePaused_; }

private:
    Voice* At(AudioVoiceId voice);
    double LengthOf(AudioBufferId buffer) const;

    std::vector<Voice> voices_;
    std::vector<double> buffers_;  // length in seconds; < 0 when released
    bool open_ = false;
    bool devicePaused_ = false;
};

}  // namespace engine
