#pragma once
// AnimationAudioPlayer: lets an animation fire a sound effect through the sound manager.

#include "platform/audio/AudioClip.h"
#include "platform/object/Component.h"

#include <memory>
#include <string>

namespace Vellicor {

class AnimationAudioPlayer final : public engine::Component {
    LANES_COMPONENT(AnimationAudioPlayer)
public:
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    // Animation events pass plain values, so the event form names the clip asset (assets/audio/<name>.wav).
    void PlaySound(const std::string& clipName);

    bool ReceivesUpdates() const override { return false; }

    static void RegisterType();
};

}  // namespace Vellicor
