#pragma once
// AudioBackend: what the audio system needs from an output device — PCM buffers and voices that
// play them with a gain, a pitch and a loop flag. OpenAL maps onto it one to one (buffers and
// sources); the null back end only keeps time.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;

using AudioBufferId = std::uint32_t;  // 0 = none
using AudioVoiceId = std::uint32_t;   // 0 = none

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;

    // Opens the output device; false, with `error` saying why, when there is none.
    virtual bool Open(std::string& error) = 0;
    virtual void Close() = 0;
    virtual bool isOpen() const = 0;
    // The application went to the background (true) or came back (false).
    virtual void SetDevicePaused(bool paused) = 0;

    // Copies the clip's PCM into the device; the clip may go away afterwards. 0 on failure.
    virtual AudioBufferId Upload(const AudioClip& clip) = 0;
    virtual void Release(AudioBufferId buffer) = 0;

    // 0 when the device has no voice left.
    virtual AudioVoiceId CreateVoice() = 0;
    virtual void DestroyVoice(AudioVoiceId voice) = 0;
    // Stops the voice and rewinds it.
    virtual void SetBuffer(AudioVoiceId voice, AudioBufferId buffer) = 0;
    virtual void SetGain(AudioVoiceId voice, float gain) = 0;
    virtual void SetPitch(AudioVoiceId voice, float pitch) = 0;  // > 0
    virtual void SetLooping(AudioVoiceId voice, bool looping) = 0;
    // Play restarts a stopped voice from its position and resumes a paused one.
    virtual void Play(AudioVoiceId voice) = 0;
    virtual void Pause(AudioVoiceId voice) = 0;
    // Stops and rewinds to the start.
    virtual void Stop(AudioVoiceId voice) = 0;
    virtual void Seek(AudioVoiceId voice, double seconds) = 0;

    // A voice that reached the end of its buffer without looping reads as Stopped.
    virtual VoiceState State(AudioVoiceId voice) const = 0;
    virtual double Position(AudioVoiceId voice) const = 0;  // seconds into the buffer

    // Once a frame with the real time that passed; a device that plays by itself ignores it.
    virtual void Advance(double realSeconds) = 0;
};

}  // namespace engine
