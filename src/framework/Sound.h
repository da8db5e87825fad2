#pragma once
// Sound (namespace Vellicor): the sound manager and the animation hook that fires its effects.
// RegisterSoundTypes() puts both into the type registry (idempotent).

#include "framework/AnimationAudioPlayer.h"
#include "framework/SoundManager.h"

namespace Vellicor {

void RegisterSoundTypes();

}  // namespace Vellicor
