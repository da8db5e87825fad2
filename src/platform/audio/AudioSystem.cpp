/*
 * Runs a fixed pool of voice slots on one audio back end. A play request takes a slot, finds or
 * uploads the clip's buffer, sends gain, pitch and looping, and starts the voice. Late in each
 * frame the settings are worked out again and only changes are sent; at the next frame's start,
 * voices that have ended are freed. A slot's owner and the source's mainSlot_ point at each other,
 * so both must be set and cleared together. Slots share ownership of their clips, while the buffer
 * cache only watches them.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioBackendFactory.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/object/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
AudioSystem* g_instance = nullptr;
// Frames between two sweeps of the buffer cache: about 10 seconds at 60 frames per second.
constexpr int kSweepEveryFrames = 600;
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, std::shared_ptr<AudioMixer> mixer, int voiceCount)
    : backend_(backend ? AudioBackendFactory::OpenOrNull(std::move(backend)) : AudioBackendFactory::Create("null")),
      mixer_(mixer ? std::move(mixer) : AudioMixer::LoadOrDefault("Main")) {
    if (g_instance) Log::Error("a second AudioSystem was created; sources will play on the newest one only");
    g_instance = this;
    // At least one slot exists, even when the requested count is zero or negative.
    slots_.resize(static_cast<std::size_t>(std::max(voiceCount, 1)));
    for (Slot& s : slots_) s.voice = backend_->CreateVoice();
    const auto missing = std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.voice == 0; });
    if (missing > 0) {
        Log::Warning("audio back end '{}' gave only {} of {} voices; fewer sounds can overlap", backend_->name(),
                     slots_.size() - static_cast<std::size_t>(missing), slots_.size());
    }
    buffers_.reserve(64);
}

// Order matters: voices are stopped and destroyed first, then the buffers they played are
// released, and the back end closes last. The instance pointer is cleared only if it still refers
// to this system, so destroying an older one leaves the newer in place.
AudioSystem::~AudioSystem() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Release(static_cast<int>(i));
        if (slots_[i].voice != 0) backend_->DestroyVoice(slots_[i].voice);
    }
    for (const CachedBuffer& cached : buffers_) backend_->Release(cached.id);
    backend_->Close();
    if (g_instance == this) g_instance = nullptr;
}

AudioSystem* AudioSystem::Instance() { return g_instance; }

void AudioSystem::PlayMain(AudioSource& source) {
    if (!source.clip) {
        Log::Warning("AudioSource on '{}' has no clip to play; set its clip first", source.name());
        return;
    }
    // A source that is already playing its clip keeps its slot, so a second Play restarts the
    // sound instead of layering another.
    const int slot = source.mainSlot_ >= 0 ? source.mainSlot_ : AcquireSlot();
    if (slot < 0) return;
    if (Start(slot, source, source.clip, false, 1.0f)) {
        source.mainSlot_ = slot;
    } else {
        // Covers both cases: a reused slot stops its previous sound and clears mainSlot_, while a
        // freshly acquired one has no owner, which makes this a no-op.
        Release(slot);
    }
}

void AudioSystem::PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    const int slot = AcquireSlot();
    if (slot >= 0 && !Start(slot, source, clip, true, volumeScale)) Release(slot);
}

void AudioSystem::StopAll(AudioSource& source) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].owner == &source) Release(static_cast<int>(i));
    }
    source.mainSlot_ = -1;
}

void AudioSystem::SetPaused(AudioSource& source, bool paused) {
    for (Slot& s : slots_) {
        // Voices already in the requested state are skipped, so UnPause sends no second Play to a
        // voice that is running.
        if (s.owner != &source || s.paused == paused) continue;
        s.paused = paused;
        if (paused) {
            backend_->Pause(s.voice);
        } else {
            backend_->Play(s.voice);
        }
    }
}

bool AudioSystem::IsMainPlaying(const AudioSource& source) const {
    if (source.mainSlot_ < 0) return false;
    const Slot& s = slots_[static_cast<std::size_t>(source.mainSlot_)];
    return !s.paused && backend_->State(s.voice) == VoiceState::Playing;
}

double AudioSystem::MainTime(const AudioSource& source) const {
    if (source.mainSlot_ < 0) return 0.0;
    return backend_->Position(slots_[static_cast<std::size_t>(source.mainSlot_)].voice);
}

void AudioSystem::SeekMain(AudioSource& source, double seconds) {
    // Written as a negated comparison so that NaN is refused along with negative times.
    if (source.mainSlot_ < 0 || !(seconds >= 0.0)) return;
    backend_->Seek(slots_[static_cast<std::size_t>(source.mainSlot_)].voice, seconds);
}

// Returns the first free slot with a working voice, else steals one, else gives -1. The lowest
// serial marks the oldest one-shot: with one-shots numbered 7, 4 and 9, the slot holding 4 is cut.
// Paused one-shots can be taken too.
int AudioSystem::AcquireSlot() {
    int oldestOneShot = -1;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.voice == 0) continue;
        if (!s.owner) return static_cast<int>(i);
        if (s.oneShot && (oldestOneShot < 0 || s.serial < slots_[static_cast<std::size_t>(oldestOneShot)].serial)) {
            oldestOneShot = static_cast<int>(i);
        }
    }
    // Every voice busy: a new one-shot cuts the oldest one-shot short, never a source's own clip.
    if (oldestOneShot >= 0) {
        Release(oldestOneShot);
        return oldestOneShot;
    }
    if (!warnedFull_) {
        warnedFull_ = true;
        Log::Warning(
            "all {} audio voices are playing sources' clips; a sound was dropped. Create the AudioSystem "
            "with more voices",
            slots_.size());
    }
    return -1;
}

// Nothing in the slot changes until a buffer is found, so on failure the caller can simply release
// the slot.
bool AudioSystem::Start(int index, AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool oneShot,
                        float volumeScale) {
    const AudioBufferId buffer = BufferFor(clip);
    if (buffer == 0) {
        Log::Warning("audio back end '{}' could not take clip '{}'; it will not be heard", backend_->name(),
                     clip->name());
        return false;
    }
    Slot& s = slots_[static_cast<std::size_t>(index)];
    backend_->SetBuffer(s.voice, buffer);
    s.owner = &source;
    // This reference keeps the clip alive while it plays, which also keeps its cached buffer from
    // being released under the voice.
    if (s.clip != clip) s.clip = clip;
    s.oneShot = oneShot;
    s.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    s.paused = false;
    s.serial = nextSerial_++;
    // Values that Send can't compute, so a reused voice gets all three settings afresh instead of
    // keeping those of its last sound.
    s.sentGain = -1.0f;
    s.sentPitch = -1.0f;
    s.sentLoop = -1;
    // NOTE: sent before Play: a real device starts at once, not at the end of the frame.
    Send(s);
    backend_->Play(s.voice);
    return true;
}

void AudioSystem::Release(int index) {
    Slot& s = slots_[static_cast<std::size_t>(index)];
    // Makes releasing a free slot harmless, including slots whose voice could not be created.
    if (!s.owner) return;
    backend_->Stop(s.voice);
    if (!s.oneShot && s.owner->mainSlot_ == index) s.owner->mainSlot_ = -1;
    s.owner = nullptr;
    s.clip.reset();
    s.paused = false;
}

// Looks the group up by name only when outputGroup has changed. The separate flag is needed for
// the first call, when an empty outputGroup would already equal the empty resolvedGroup_.
int AudioSystem::GroupOf(AudioSource& source) {
    if (!source.groupResolved_ || source.outputGroup != source.resolvedGroup_) {
        source.groupIndex_ = mixer_->ResolveOutput(source.outputGroup);
        source.resolvedGroup_ = source.outputGroup;
        source.groupResolved_ = true;
    }
    return source.groupIndex_;
}

// A non-finite source volume counts as silence. Only the source volume is capped at 1, so
// volumeScale can amplify: volume 0.5, scale 3 and group gain 1 give 1.5.
float AudioSystem::GainOf(const Slot& s) {
    AudioSource& src = *s.owner;
    if (src.mute) return 0.0f;
    const float volume = std::isfinite(src.volume) ? std::clamp(src.volume, 0.0f, 1.0f) : 0.0f;
    return volume * (s.oneShot ? s.volumeScale : 1.0f) * mixer_->GroupGain(GroupOf(src));
}

float AudioSystem::PitchOf(const Slot& s) {
    AudioSource& src = *s.owner;
    const float pitch = src.pitch * mixer_->GroupPitch(GroupOf(src));
    // Zero and negative pitches are raised to 0.01, and a non-finite product plays at normal
    // pitch. For example, source pitch 2 in a group at 0.5 gives 1.
    return std::isfinite(pitch) ? std::clamp(pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch) : 1.0f;
}

void AudioSystem::Send(Slot& s) {
    const float gain = GainOf(s);
    const float pitch = PitchOf(s);
    // One-shots never loop, even when their source does; a looping one would hold its slot with no
    // end.
    const int loop = !s.oneShot && s.owner->loop ? 1 : 0;
    if (gain != s.sentGain) {
        backend_->SetGain(s.voice, gain);
        s.sentGain = gain;
    }
    if (pitch != s.sentPitch) {
        backend_->SetPitch(s.voice, pitch);
        s.sentPitch = pitch;
    }
    if (loop != s.sentLoop) {
        backend_->SetLooping(s.voice, loop == 1);
        s.sentLoop = loop;
    }
}

// Buffers are cached by clip address, and the weak pointer tells whether that address still means
// the same clip. Samples are needed only for the first upload; later plays return the cached id. A
// result of 0 means that the samples or the upload failed, and nothing is cached, so the next play
// tries again.
AudioBufferId AudioSystem::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    const auto it = std::find_if(buffers_.begin(), buffers_.end(),
                                 [key = clip.get()](const CachedBuffer& c) { return c.key == key; });
    if (it != buffers_.end()) {
        if (!it->clip.expired()) return it->id;
        // A new clip at the address of one that is gone.
        backend_->Release(it->id);
        *it = buffers_.back();
        buffers_.pop_back();
    }
    if (!clip->EnsureSamples()) return 0;
    const AudioBufferId id = backend_->Upload(*clip);
    if (id == 0) return 0;
    buffers_.push_back(CachedBuffer{clip.get(), clip, id});
    // NOTE: every back end keeps what it needs of a clip (its own PCM copy, or just the length), so
    // the decoded samples would only be held twice.
    clip->ReleaseSamples();
    return id;
}

void AudioSystem::SweepBuffers() {
    // The predicate releases buffers as a side effect, which works because remove_if tests each
    // element exactly once.
    const auto gone = std::remove_if(buffers_.begin(), buffers_.end(), [this](const CachedBuffer& c) {
        if (!c.clip.expired()) return false;
        backend_->Release(c.id);
        return true;
    });
    buffers_.erase(gone, buffers_.end());
}

void AudioSystem::OnFrameBegin() {
    // The device advances first, so voices that end within this step are freed in the same pass.
    // Unscaled time keeps sound running when game time is slowed or stopped.
    backend_->Advance(Time::unscaledDeltaTime());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.owner && !s.paused && backend_->State(s.voice) == VoiceState::Stopped) Release(static_cast<int>(i));
    }
    if (++framesSinceSweep_ >= kSweepEveryFrames) {
        framesSinceSweep_ = 0;
        SweepBuffers();
    }
}

void AudioSystem::OnLateUpdate() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.owner) continue;
        // One-shots are exempt because their clip is independent of the source's clip field.
        if (!s.oneShot && s.owner->clip != s.clip) {
            Release(static_cast<int>(i));  // the source's clip was swapped under it
            continue;
        }
        Send(s);
    }
}

// Acts on the whole device and leaves each slot's paused flag alone, so pauses set through a
// source stay recorded.
void AudioSystem::OnApplicationPause(bool paused) { backend_->SetDevicePaused(paused); }

void AudioSystem::CollectVoices(std::vector<VoiceInfo>& out) const {
    for (const Slot& s : slots_) {
        if (!s.owner) continue;
        // Gain, pitch and looping are the last values sent, so a change made to a source this
        // frame shows only after OnLateUpdate.
        out.push_back(VoiceInfo{s.owner, s.clip.get(), s.voice, s.oneShot, s.paused, s.sentLoop == 1, s.sentGain,
                                s.sentPitch, backend_->Position(s.voice)});
    }
}

int AudioSystem::activeVoiceCount() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.owner != nullptr; }));
}

int AudioSystem::CountVoices(const AudioSource& source) const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.owner == &source; }));
}

}  // namespace engine
