#pragma once
// SoundManager: the one player of the game's music and effects, and keeper of the two mute
// settings. Survives scene loads; the copies that later loads bring along delete themselves.

#include "framework/Serializable.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/TweenHandle.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AudioMixer;
}

namespace Vellicor {

class SoundManager final : public engine::Component, public Serializable {
    LANES_COMPONENT(SoundManager)
public:
    // NOTE: part of the save's key table (profile/SaveKeys.h names them too); never rename.
    static constexpr std::string_view PREFS_SOUND_MUTED = "player_prefs_sound_muted";
    static constexpr std::string_view PREFS_MUSIC_MUTED = "player_prefs_music_muted";
    static constexpr float kMutedDecibels = -80.0f;
    static constexpr float kFullDecibels = 0.0f;

    // The live sound manager; nullptr before the first one is created.
    static SoundManager* Instance();

    // The effects source's output mixer, set at creation ("SoundVolume", "MusicVolume", "MasterPitch").
    engine::AudioMixer* mixer = nullptr;
    // Configuration: each source is enabled exactly when its kind of sound is not muted.
    engine::Ref<engine::AudioSource> efxSource;
    engine::Ref<engine::AudioSource> musicSource;
    // Configuration kept for the scenes that set them; nothing reads them.
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;

    // Switches music on real time, fading the old track out first when one was asked for before.
    // Asking again for the track already playing or coming up does nothing.
    void PlayTrack(const std::shared_ptr<engine::AudioClip>& track, float fadeDuration);
    // One-shots on the effects source, overlapping whatever else it plays.
    void PlaySingle(const std::shared_ptr<engine::AudioClip>& clip);
    void PlayRandom(const std::vector<std::shared_ptr<engine::AudioClip>>& clips);
    // Stops everything the effects source plays.
    void Stop();

    bool soundMuted() const;
    void SetSoundMuted(bool value);
    bool musicMuted() const;
    void SetMusicMuted(bool value);

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;

    // The track most recently asked for; none before the first request.
    const std::shared_ptr<engine::AudioClip>& nextTrack() const { return _nextTrack; }
    bool isSwitchingTrack() const { return _sequence.IsActive(); }

    bool ReceivesUpdates() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    static void RegisterType();

private:
    void SetMixerVolume(std::string_view parameter, bool muted);
    void SaveMuteSettings();
    void StartNextTrack();

    std::shared_ptr<engine::AudioClip> _nextTrack;
    engine::TweenHandle _sequence;
    bool _deserializing = false;

    static engine::Ref<SoundManager> instance;
};

}  // namespace Vellicor
