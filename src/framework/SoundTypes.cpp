/*
 * Registers the sound types by calling each one's own RegisterType.
 */
#include "framework/Sound.h"

namespace Vellicor {

void RegisterSoundTypes() {
    SoundManager::RegisterType();
    AnimationAudioPlayer::RegisterType();
}

}  // namespace Vellicor
