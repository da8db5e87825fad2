#pragma once
// Balloon: a candy-pool pickup that the runner knocks away; it pops half a second later, pays
// its bonus there and is only recycled once its burst has played out.

#include "pickups/Collectable.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"
#include "platform/object/RoutineFrameClaim.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class LODGroup;
class ParticleSystem;
}  // namespace engine

class Balloon : public Collectable {
    LANES_COMPONENT(Balloon)
public:
    static constexpr float kBobSeconds = 1.0f;
    static constexpr float kKnockSeconds = 0.5f;
    static constexpr float kSquashSeconds = 1.25f;
    // The points show this far below where the balloon popped.
    static constexpr float kScoreDrop = 0.25f;

    Balloon();
    void Awake() override;
    void OnEnable() override;
    bool ReadyForRelease() const override;
    void ReturnToPool() override;
    // Called when the knock-away move ends.
    void Pop();

    bool FinishedCollecting() const { return _finishedCollecting; }

    static void RegisterType();

    // Configuration.
    float floatAmount = 0.2f;
    float startYOffset = 0.0f;
    bool isPartyBalloon = false;
    engine::Ref<engine::ParticleSystem> particleEffect;
    engine::Ref<engine::GameObject> shadowProjector;
    std::vector<std::shared_ptr<engine::AudioClip>> _popSound;

protected:
    void Collected(InGameCharacter& character) override;

private:
    engine::Routine WaitForBurst(float seconds);
    void ShowModel(bool visible) const;
    void ShowShadow(bool visible) const;
    void ShowBurst(bool visible) const;

    engine::Ref<engine::LODGroup> _lodGroup;
    bool _finishedCollecting = false;
    // Room for the burst's wait, made as the balloon is built: many may pop at once in a run.
    engine::RoutineFrameClaim _burstWaitFrame;
};
