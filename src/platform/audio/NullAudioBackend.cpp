/*
 * Simulates playback with bookkeeping alone: an upload keeps just the clip's length in seconds,
 * and a playing voice is a record whose position moves when Advance is called. Ids are a vector
 * index plus one, so 0 is never valid, and per-voice calls resolve theirs through At or Find,
 * doing nothing or answering a default when no live voice is there. Voice slots are reused after
 * DestroyVoice, while released buffer slots stay marked until Close empties both lists. A voice
 * needs SetBuffer with a buffer of positive length before Play has an effect.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioBackend::NullAudioBackend() {
    voices_.reserve(64);
    buffers_.reserve(64);
}

bool NullAudioBackend::Open(std::string&) {
    open_ = true;
    return true;
}

void NullAudioBackend::Close() {
    open_ = false;
    voices_.clear();
    buffers_.clear();
}

AudioBufferId NullAudioBackend::Upload(const AudioClip& clip) {
    // Frames over frames per second: 22050 frames at 44100 Hz are stored as 0.5.
    buffers_.push_back(static_cast<double>(clip.frames()) / clip.frequency());
    return static_cast<AudioBufferId>(buffers_.size());
}

void NullAudioBackend::Release(AudioBufferId buffer) {
    if (buffer == 0 || buffer > buffers_.size()) return;
    // The slot is kept so that later ids stay valid. With -1.0 in it LengthOf answers as for an
    // unknown id, so Play refuses the buffer and Advance stops a voice still playing it.
    buffers_[buffer - 1] = -1.0;
}

double NullAudioBackend::LengthOf(AudioBufferId buffer) const {
    if (buffer == 0 || buffer > buffers_.size()) return -1.0;
    return buffers_[buffer - 1];
}

AudioVoiceId NullAudioBackend::CreateVoice() {
    // The first dead slot is taken before the list grows, so an id kept after DestroyVoice may
    // come to name a newer voice.
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].live) {
            voices_[i] = Voice{};
            voices_[i].live = true;
            return static_cast<AudioVoiceId>(i + 1);
        }
    }
    voices_.push_back(Voice{});
    voices_.back().live = true;
    return static_cast<AudioVoiceId>(voices_.size());
}

NullAudioBackend::Voice* NullAudioBackend::At(AudioVoiceId voice) {
    if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].live) return nullptr;
    return &voices_[voice - 1];
}

// At changes nothing itself, so the cast only lets both share one lookup. The pointer leads into
// voices_ and must not be kept across CreateVoice, which may reallocate, or Close.
const NullAudioBackend::Voice* NullAudioBackend::Find(AudioVoiceId voice) const {
    return const_cast<NullAudioBackend*>(this)->At(voice);
}

void NullAudioBackend::DestroyVoice(AudioVoiceId voice) {
    if (Voice* v = At(voice)) *v = Voice{};
}

void NullAudioBackend::SetBuffer(AudioVoiceId voice, AudioBufferId buffer) {
    if (Voice* v = At(voice)) {
        v->buffer = buffer;
        v->state = VoiceState::Stopped;
        v->position = 0.0;
    }
}

void NullAudioBackend::SetGain(AudioVoiceId voice, float gain) {
    if (Voice* v = At(voice)) v->gain = gain;
}

void NullAudioBackend::SetPitch(AudioVoiceId voice, float pitch) {
    if (Voice* v = At(voice)) v->pitch = pitch;
}

void NullAudioBackend::SetLooping(AudioVoiceId voice, bool looping) {
    if (Voice* v = At(voice)) v->looping = looping;
}

void NullAudioBackend::Play(AudioVoiceId voice) {
    Voice* v = At(voice);
    // The position is left alone, so playing resumes after Pause and starts from zero after Stop.
    if (v && LengthOf(v->buffer) > 0.0) v->state = VoiceState::Playing;
}

void NullAudioBackend::Pause(AudioVoiceId voice) {
    Voice* v = At(voice);
    if (v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioBackend::Stop(AudioVoiceId voice) {
    if (Voice* v = At(voice)) {
        v->state = VoiceState::Stopped;
        v->position = 0.0;
    }
}

void NullAudioBackend::Seek(AudioVoiceId voice, double seconds) {
    // The inner max turns the -1.0 of a missing buffer into 0, as clamp needs ordered bounds. With
    // a length of 2.0, seeking to 5.0 gives 2.0.
    if (Voice* v = At(voice)) v->position = std::clamp(seconds, 0.0, std::max(0.0, LengthOf(v->buffer)));
}

VoiceState NullAudioBackend::State(AudioVoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->state : VoiceState::Stopped;
}

double NullAudioBackend::Position(AudioVoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->position : 0.0;
}

void NullAudioBackend::Advance(double realSeconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (devicePaused_ || !(realSeconds > 0.0)) return;
    for (Voice& v : voices_) {
        if (!v.live || v.state != VoiceState::Playing) continue;
        const double length = LengthOf(v.buffer);
        if (length <= 0.0) {
            v.state = VoiceState::Stopped;
            continue;
        }
        v.position += realSeconds * v.pitch;
        if (v.position < length) continue;
        if (v.looping) {
            // The overshoot is kept so loops do not drift: at 1.9 of 2.0 seconds, a step of 0.5 at
            // pitch 1 reaches 2.4 and wraps to 0.4.
            v.position = std::fmod(v.position, length);
        } else {
            // Like a real device: a voice that ran out reads as stopped and rewound.
            v.state = VoiceState::Stopped;
            v.position = 0.0;
        }
    }
}

int NullAudioBackend::playingCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.live && v.state == VoiceState::Playing; }));
}

int NullAudioBackend::bufferCount() const {
    return static_cast<int>(std::count_if(buffers_.begin(), buffers_.end(), [](double l) { return l >= 0.0; }));
}

}  // namespace engine
