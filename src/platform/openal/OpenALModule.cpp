/*
 * Registers under "openal" a function that builds an unopened back end with default options.
 */
#include "platform/openal/OpenALModule.h"

#include "platform/audio/AudioBackendFactory.h"

#include <memory>

namespace engine {

void RegisterOpenALBackend() {
    AudioBackendFactory::Register("openal", [] { return std::make_unique<OpenALAudioBackend>(); });
}

}  // namespace engine
