#pragma once
// AudioSystem: plays every source's clips on a fixed pool of back-end voices, on real time (a
// paused game keeps its sound), with gain = source volume × group gain and pitch = source pitch ×
// group pitch. OpenAL has no master pitch, so the mixer's pitch reaches every voice this way.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/object/EngineSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

class AudioSystem : public EngineSystem {
public:
    static constexpr int kDefaultVoiceCount = 32;

    // What one playing (or paused) voice does, as sent to the back end.
    struct VoiceInfo {
        const AudioSource* source = nullptr;
        const AudioClip* clip = nullptr;
        AudioVoiceId voice = 0;
        bool oneShot = false;
        bool paused = false;
        bool looping = false;
        float gain = 0.0f;
        float pitch = 1.0f;
        double time = 0.0;  // seconds into the clip
    };

    // No back end: the null one. A back end that is not open yet is opened (falling back to the
    // null one). No mixer: assets/audio/Main.mixer.json or the default groups.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr, std::shared_ptr<AudioMixer> mixer = nullptr,
                         int voiceCount = kDefaultVoiceCount);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Instance();

    AudioBackend& backend() const { return *backend_; }
    AudioMixer& mixer() const { return *mixer_; }
    const std::shared_ptr<AudioMixer>& sharedMixer() const { return mixer_; }
    int voiceCapacity() const { return static_cast<int>(slots_.size()); }

    // Appends the playing and paused voices (tests, the developer overlay).
    void CollectVoices(std::vector<VoiceInfo>& out) const;
    int activeVoiceCount() const;
    int CountVoices(const AudioSource& source) const;

    void OnFrameBegin() override;  // advances the device by the real frame time, frees ended voices
    void OnLateUpdate() override;  // sends the frame's volume, pitch, loop and mixer changes
    void OnApplicationPause(bool paused) override;

private:
    friend class AudioSource;

    struct Slot {
        AudioVoiceId voice = 0;
        AudioSource* owner = nullptr;  // none: free
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        bool oneShot = false;
        bool paused = false;
        std::uint64_t serial = 0;  // start order, for stealing the oldest one-shot
        float sentGain = -1.0f;
        float sentPitch = -1.0f;
        int sentLoop = -1;
    };
    struct CachedBuffer {
        const AudioClip* key = nullptr;
        std::weak_ptr<AudioClip> clip;
        AudioBufferId id = 0;
    };

    void PlayMain(AudioSource& source);
    void PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale);
    void StopAll(AudioSource& source);
    void SetPaused(AudioSource& source, bool paused);
    bool IsMainPlaying(const AudioSource& source) const;
    double MainTime(const AudioSource& source) const;
    void SeekMain(AudioSource& source, double seconds);

    int AcquireSlot();
    bool Start(int slot, AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool oneShot, float volumeScale);
    void Release(int slot);
    void Send(Slot& slot);
    float GainOf(const Slot& slot);
    float PitchOf(const Slot& slot);
    int GroupOf(AudioSource& source);
    AudioBufferId BufferFor(const std::shared_ptr<AudioClip>& clip);
    void SweepBuffers();

    std::unique_ptr<AudioBackend> backend_;
    std::shared_ptr<AudioMixer> mixer_;
    std::vector<Slot> slots_;
    // NOTE: a flat list with room made ahead: a clip's first play adds to it without a heap call.
    std::vector<CachedBuffer> buffers_;
    std::uint64_t nextSerial_ = 1;
    int framesSinceSweep_ = 0;
    bool warnedFull_ = false;
};

}  // namespace engine
