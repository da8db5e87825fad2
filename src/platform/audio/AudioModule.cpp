/*
 * Connects audio clips and sources to the engine's resource and type registries.
 * RegisterAudioTypes installs LoadAudioClip as the AudioClip loader, so a clip request locates the
 * .wav file, reads its bytes, decodes them and returns the clip with its source path attached.
 * Every failure ends in a null clip, and all but a missing file are logged.
 */
#include "platform/audio/AudioModule.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"

namespace engine {

std::shared_ptr<AudioClip> LoadAudioClip(std::string_view name) {
    const auto path = Resources::Locate("audio", name, ".wav");
    if (!path) return nullptr;
    const auto bytes = ReadTextFile(*path);
    if (!bytes) {
        Log::Error("audio clip '{}': {} exists but cannot be read; check its permissions", name, path->string());
        return nullptr;
    }
    WavCodec::Result result = WavCodec::Decode(*bytes, std::string(name));
    if (!result.clip) {
        Log::Error("audio clip '{}' ({}): {}; save it as a 16-bit PCM or 32-bit float WAV, mono or stereo", name,
                   path->string(), result.error);
    }
    // The path is attached only to a decoded clip. After a failed decode, the null pointer itself
    // is what gets returned.
    if (result.clip) result.clip->SetSourceFile(*path);
    return std::move(result.clip);
}

// Only the sources' argument-free methods are registered; PlayOneShot and SetTime stay reachable
// from C++ alone.
void RegisterAudioTypes() {
    Resources::RegisterLoader<AudioClip>(&LoadAudioClip);
    TypeRegistry::Instance()
        .Register<AudioSource>()
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("outputGroup", &AudioSource::outputGroup)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
