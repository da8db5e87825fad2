/*
 * Forwards each playback request on a source to the current AudioSystem, which owns the voices and
 * does the work. Play and PlayOneShot first check that the source is active, and they warn when no
 * system exists. The other calls then quietly do nothing or return a neutral value such as false,
 * 0 or null.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// The static flag is shared by all sources, so a missing system is reported once per run, naming
// the first source that tried to play.
AudioSystem* SystemFor(const AudioSource& source) {
    AudioSystem* system = AudioSystem::Instance();
    if (!system) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning(
                "AudioSource on '{}' cannot play: no AudioSystem is running; add one with "
                "engine.AddSystem<AudioSystem>(SystemOrder::Audio) at start-up",
                source.name());
        }
    }
    return system;
}

}  // namespace

// Voice slots hold a raw pointer to their source, so they must be freed before the source goes
// away.
AudioSource::~AudioSource() {
    if (AudioSystem* system = AudioSystem::Instance()) system->StopAll(*this);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Debug("AudioSource on '{}' is disabled or inactive; Play is ignored", name());
        return;
    }
    if (AudioSystem* system = SystemFor(*this)) system->PlayMain(*this);
}

// The null check has to come before the hand-over, because AudioSystem dereferences the clip
// without testing it.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Debug("AudioSource on '{}' is disabled or inactive; PlayOneShot is ignored", name());
        return;
    }
    if (!oneShot) {
        Log::Warning("AudioSource on '{}': PlayOneShot was given no clip; check the clip field that feeds it", name());
        return;
    }
    if (AudioSystem* system = SystemFor(*this)) system->PlayOneShot(*this, oneShot, volumeScale);
}

void AudioSource::Stop() {
    if (AudioSystem* system = AudioSystem::Instance()) system->StopAll(*this);
}

void AudioSource::Pause() {
    if (AudioSystem* system = AudioSystem::Instance()) system->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* system = AudioSystem::Instance()) system->SetPaused(*this, false);
}

// Asks the back end for the voice's state, so a clip that has ended reads as stopped even before
// the system frees its slot.
bool AudioSource::isPlaying() const {
    const AudioSystem* system = AudioSystem::Instance();
    return system && system->IsMainPlaying(*this);
}

float AudioSource::time() const {
    const AudioSystem* system = AudioSystem::Instance();
    return system ? static_cast<float>(system->MainTime(*this)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioSystem* system = AudioSystem::Instance()) system->SeekMain(*this, seconds);
}

int AudioSource::voiceCount() const {
    const AudioSystem* system = AudioSystem::Instance();
    return system ? system->CountVoices(*this) : 0;
}

std::shared_ptr<AudioMixer> AudioSource::outputMixer() const {
    const AudioSystem* system = AudioSystem::Instance();
    return system ? system->sharedMixer() : nullptr;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Frees the voices instead of pausing them, so a source enabled again with playOnAwake starts its
// clip from the beginning.
void AudioSource::OnDisable() {
    if (AudioSystem* system = AudioSystem::Instance()) system->StopAll(*this);
}

}  // namespace engine
