#pragma once
// The audio module: clips, sources, the mixer and the system that plays them.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioBackendFactory.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/WavCodec.h"

#include <memory>
#include <string_view>

namespace engine {

// Registers AudioSource's fields and methods and the loader of clips (assets/audio/<name>.wav).
// Idempotent.
void RegisterAudioTypes();

// The loader behind Resources::Load<AudioClip>: none when the file is absent (quietly) or broken
// (with the file and the reason logged).
std::shared_ptr<AudioClip> LoadAudioClip(std::string_view name);

}  // namespace engine
