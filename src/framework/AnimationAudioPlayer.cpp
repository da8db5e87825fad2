/*
 * Plays a clip that an animation event gives by name: the text form of PlaySound() loads the clip
 * and hands it to the other overload, which passes it to the sound manager.
 */
#include "framework/AnimationAudioPlayer.h"

#include "framework/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"

namespace Vellicor {

void AnimationAudioPlayer::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    // Without a sound manager the call does nothing and logs nothing.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle(clip);
}

void AnimationAudioPlayer::PlaySound(const std::string& clipName) {
    auto clip = engine::Resources::Load<engine::AudioClip>(clipName);
    if (!clip) {
        engine::Log::Warning("AnimationAudioPlayer on '{}': no audio clip '{}' (assets/audio/{}.wav); check the "
                             "PlaySound event's argument",
                             name(), clipName, clipName);
        return;
    }
    PlaySound(clip);
}

void AnimationAudioPlayer::RegisterType() {
    using ByName = void (AnimationAudioPlayer::*)(const std::string&);
    // PlaySound is overloaded, so the cast picks the text form as the one reachable by name.
    engine::TypeRegistry::Instance()
        .Register<AnimationAudioPlayer>()
        .Method("PlaySound", static_cast<ByName>(&AnimationAudioPlayer::PlaySound));
}

}  // namespace Vellicor
