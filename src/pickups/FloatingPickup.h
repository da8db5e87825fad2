#pragma once
// FloatingPickup: a candy-pool pickup that sways and bobs on its spawn marker and pays a score
// bonus when taken; the kinds say which bonus and which challenge attribute.

#include "challenges/ChallengeAttribute.h"
#include "pickups/Collectable.h"
#include "platform/object/Ref.h"

#include <cstdint>

namespace engine {
class GameObject;
class LODGroup;
}  // namespace engine

class FloatingPickup : public Collectable {
    LANES_COMPONENT(FloatingPickup)
public:
    static constexpr float kSwayDegrees = 40.0f;
    static constexpr float kCycleSeconds = 1.0f;

    void Awake() override;
    void OnEnable() override;
    void ReturnToPool() override;

    // Configuration.
    float floatAmount = 0.2f;
    float startYOffset = 0.0f;
    engine::Ref<engine::GameObject> particleEffect;
    engine::Ref<engine::GameObject> shadowProjector;

    // The challenge attribute a collected one counts (the content check reads it too).
    virtual ChallengeAttribute Attribute() const = 0;

protected:
    void Collected(InGameCharacter& character) override;
    virtual int32_t ScoreBonus() const = 0;

    // The fields every kind registers.
    template <class Builder>
    static Builder& RegisterFields(Builder& builder) {
        return builder.Field("OnCollect", &FloatingPickup::OnCollect)
            .Field("collectSound", &FloatingPickup::_collectSound)
            .Field("floatAmount", &FloatingPickup::floatAmount)
            .Field("startYOffset", &FloatingPickup::startYOffset)
            .Field("particleEffect", &FloatingPickup::particleEffect)
            .Field("shadowProjector", &FloatingPickup::shadowProjector);
    }

private:
    void ShowModel(bool visible) const;

    engine::Ref<engine::LODGroup> _lodGroup;
};
