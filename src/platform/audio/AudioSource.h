#pragma once
// AudioSource: plays its clip (looping or not) and any number of overlapping one-shots into a
// group of the audio system's mixer. The audio system does the playing; the source is its handle.

#include "platform/audio/AudioClip.h"
#include "platform/object/Component.h"

#include <memory>
#include <string>

namespace engine {

class AudioMixer;

class AudioSource : public Component {
    LANES_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // multiplied with the mixer's pitch of the output group
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays `clip` each time the source becomes active and enabled
    std::string outputGroup;  // mixer group by name; empty = the mixer's root group

    ~AudioSource() override;

    // From the start. A disabled or inactive source stays silent (as it does on every engine
    // of this kind); changing `clip` while it plays stops it.
    void Play();
    // Overlaps whatever else the source plays; volume = source volume × `volumeScale`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    // The clip (not the one-shots) is playing and not paused.
    bool isPlaying() const;
    // Seconds into the clip; 0 when it is not playing.
    float time() const;
    void SetTime(float seconds);
    // Playing or paused voices of this source, the clip's and the one-shots'.
    int voiceCount() const;

    // The mixer that the output group belongs to: the audio system's; none without one.
    std::shared_ptr<AudioMixer> outputMixer() const;

    bool ReceivesUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    int mainSlot_ = -1;  // the audio system's voice slot playing `clip`
    int groupIndex_ = 0;
    std::string resolvedGroup_;  // `outputGroup` as last resolved into groupIndex_
    bool groupResolved_ = false;
};

}  // namespace engine
