#pragma once
// GroundPile: a fixed pile on a segment that bursts when the runner runs or lands through it,
// paying the leaf-pile bonus. Never pooled: it lives and dies with its segment.

#include "challenges/ChallengeAttribute.h"
#include "pickups/Collectable.h"
#include "platform/object/Ref.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

class GroundPile : public Collectable {
    LANES_COMPONENT(GroundPile)
public:
    void Awake() override;

    // Configuration.
    engine::Ref<engine::GameObject> _runParticleEffect;
    engine::Ref<engine::GameObject> _jumpParticleEffect;

    // The challenge attribute a collected one counts (the content check reads it too).
    virtual ChallengeAttribute Attribute() const = 0;

protected:
    void Collected(InGameCharacter& character) override;

    template <class Builder>
    static Builder& RegisterFields(Builder& builder) {
        return builder.Field("OnCollect", &GroundPile::OnCollect)
            .Field("collectSound", &GroundPile::_collectSound)
            .Field("runParticleEffect", &GroundPile::_runParticleEffect)
            .Field("jumpParticleEffect", &GroundPile::_jumpParticleEffect);
    }

private:
    engine::Ref<engine::Renderer> _renderer;
};
