/*
 * Keeps one sound manager alive across scenes, plays music and effects through two sources, and
 * stores the two mute settings. Awake claims the static instance, takes the mixer from the effects
 * source, then loads the settings through the same setters a caller uses. The enabled flag of each
 * source is the mute state itself: the setters change it, and Serialize reads it back for saving.
 * Music changes run as a tween sequence that ends in StartNextTrack, while effects go straight to
 * their source as one-shots.
 */
#include "framework/SoundManager.h"

#include "framework/PrefsSerializer.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/tween/Tweens.h"

namespace Vellicor {

engine::Ref<SoundManager> SoundManager::instance;

SoundManager* SoundManager::Instance() { return instance.Get(); }

void SoundManager::Awake() {
    // A duplicate leaves before it touches the mixer, the sources or the saved settings, so the
    // first manager's state stays as it was.
    if (SoundManager* existing = instance.Get(); existing && existing != this) {
        engine::Log::Info("A SoundManager instance already exists in the scene; deleting the newest object '{}'",
                          name());
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());

    if (!efxSource) {
        engine::Log::Error("SoundManager on '{}': efxSource is not set; point it at the effects AudioSource", name());
    } else if (auto output = efxSource->outputMixer()) {
        // NOTE: the audio system owns the mixer and outlives every scene object.
        mixer = output.get();
    } else {
        engine::Log::Warning("SoundManager on '{}': the effects source has no mixer (no AudioSystem running); "
                             "mute settings will not reach the mixer",
                             name());
    }
    if (!musicSource) {
        engine::Log::Error("SoundManager on '{}': musicSource is not set; point it at the music AudioSource", name());
    }

    // Loading comes last because the setters it calls write to the mixer and the sources found
    // above. A missing source is only logged, and the setters skip it.
    PrefsSerializer prefs;
    Deserialize(prefs);
}

void SoundManager::OnDestroy() {
    // The sequence's callback holds a bare `this`, so it must not outlive the manager.
    _sequence.Kill(false);
    // A duplicate being destroyed also comes through here; the check keeps it from clearing the
    // live manager's reference.
    if (instance.Get() == this) instance.Reset();
}

bool SoundManager::soundMuted() const { return efxSource && !efxSource->enabled(); }

void SoundManager::SetSoundMuted(bool value) {
    SetMixerVolume("SoundVolume", value);
    if (efxSource) efxSource->SetEnabled(!value);
    // Saved after the source has changed, since Serialize reads the mute state from the source and
    // not from `value`.
    SaveMuteSettings();
}

bool SoundManager::musicMuted() const { return musicSource && !musicSource->enabled(); }

void SoundManager::SetMusicMuted(bool value) {
    SetMixerVolume("MusicVolume", value);
    if (engine::AudioSource* music = musicSource.Get()) {
        // Enabled before Play, or unmuting would start nothing. Unmuting therefore calls Play on
        // the current clip again.
        music->SetEnabled(!value);
        // A disabled source ignores Play, so muting stays silent.
        if (music->clip) music->Play();
    }
    SaveMuteSettings();
}

void SoundManager::SetMixerVolume(std::string_view parameter, bool muted) {
    if (mixer) mixer->SetFloat(parameter, muted ? kMutedDecibels : kFullDecibels);
}

void SoundManager::SaveMuteSettings() {
    // NOTE: written, not flushed: the values become durable with the next save of the game.
    PrefsSerializer prefs;
    Serialize(prefs);
}

void SoundManager::Serialize(Serializer& serializer) {
    // Deserialize applies the sound setting first, and that setter saves both. Without this guard
    // it would write the music source's current state over the stored music setting before that
    // was read.
    if (_deserializing) return;
    serializer.SetBool(PREFS_SOUND_MUTED, soundMuted());
    serializer.SetBool(PREFS_MUSIC_MUTED, musicMuted());
}

void SoundManager::Deserialize(Serializer& serializer) {
    _deserializing = true;
    SetSoundMuted(serializer.GetBool(PREFS_SOUND_MUTED, false));
    SetMusicMuted(serializer.GetBool(PREFS_MUSIC_MUTED, false));
    _deserializing = false;
}

void SoundManager::PlayTrack(const std::shared_ptr<engine::AudioClip>& track, float fadeDuration) {
    // A null track is a valid request for silence. Before any request `_nextTrack` is null too, so
    // asking for silence then does nothing.
    if (track == _nextTrack) return;
    // A switch still under way is dropped, so that its callback does not run beside the new one.
    _sequence.Kill(false);

    // Real time, so that a paused game (time scale 0) still switches its music.
    engine::Sequence& sequence = engine::Tweens::Sequence().SetUpdate(engine::TimeMode::Realtime).SetTarget(this);
    // `_nextTrack` still holds the previous request here, so it must be replaced only after this
    // test. With a fade of 0.5, the first track starts without a fade and the second waits half a
    // second for the old one to reach volume 0.
    if (fadeDuration > 0.0f && _nextTrack) {
        if (engine::AudioSource* music = musicSource.Get()) {
            const engine::Ref<engine::AudioSource> source = music;
            sequence.Append(engine::Tweens::To<float>(
                                [source] { return source ? source->volume : 0.0f; },
                                [source](float v) {
                                    if (source) source->volume = v;
                                },
                                0.0f, fadeDuration)
                                .SetTarget(music));
        }
    }
    _nextTrack = track;
    sequence.AppendCallback([this] { StartNextTrack(); });
    _sequence = sequence;
}

void SoundManager::StartNextTrack() {
    engine::AudioSource* music = musicSource.Get();
    if (!music) return;
    // Read when the callback runs, after any fade. A null track clears the clip and stops the
    // source.
    music->clip = _nextTrack;
    if (music->clip) {
        music->Play();
    } else {
        music->Stop();
    }
    // Undoes the fade, which left the volume at 0.
    music->volume = 1.0f;
}

void SoundManager::PlaySingle(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* efx = efxSource.Get();
    if (!efx) return;
    // Pitch belongs to the source, not to the clip, so a value set earlier would carry over.
    efx->pitch = 1.0f;
    efx->PlayOneShot(clip);
}

void SoundManager::PlayRandom(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    engine::AudioSource* efx = efxSource.Get();
    if (clips.empty() || !efx) return;
    // Relies on the upper bound being exclusive: three clips give an index from 0 to 2. The empty
    // list was turned away above.
    efx->PlayOneShot(clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

void SoundManager::Stop() {
    if (engine::AudioSource* efx = efxSource.Get()) efx->Stop();
}

void SoundManager::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<SoundManager>()
        .Field("efxSource", &SoundManager::efxSource)
        .Field("musicSource", &SoundManager::musicSource)
        .Field("lowPitchRange", &SoundManager::lowPitchRange)
        .Field("highPitchRange", &SoundManager::highPitchRange)
        .Method("Stop", &SoundManager::Stop);
}

}  // namespace Vellicor
