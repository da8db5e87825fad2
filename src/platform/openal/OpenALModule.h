#pragma once
// The OpenAL module: the real audio back end, chosen by name through AudioBackendFactory.

#include "platform/openal/OpenALAudioBackend.h"

namespace engine {

// Makes AudioBackendFactory::Create("openal") give an OpenALAudioBackend on the default device.
// The app calls it at start-up; idempotent.
void RegisterOpenALBackend();

}  // namespace engine
