#pragma once
// MusicNoteTrigger: on the runner's collider; each note particle that hits it counts a note and
// pays the music-note bonus.

#include "platform/object/Component.h"

class MusicNoteTrigger : public engine::Component {
    LANES_COMPONENT(MusicNoteTrigger)
public:
    bool ReceivesUpdates() const override { return false; }
    void OnParticleCollision(engine::GameObject& other) override;

    static void RegisterType();
};
