#pragma once
// SodaBoost: the pickup that launches the runner into a flight; bobs on its spawn marker and
// spins while it waits.

#include "pickups/Collectable.h"
#include "platform/object/Ref.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

class SodaBoost : public Collectable {
    LANES_COMPONENT(SodaBoost)
public:
    static constexpr float kBobSeconds = 1.0f;
    static constexpr float kSpinSeconds = 2.0f;

    void Awake() override;
    void OnEnable() override;
    void ReturnToPool() override;

    static void RegisterType();

    // Configuration.
    float floatAmount = 0.2f;
    float startYOffset = 0.0f;
    // The bottle's renderer; the first renderer in the object's hierarchy when not set.
    engine::Ref<engine::Renderer> renderer;
    // The bottle's whole model (its parts and shadow); when set, it is hidden in place of `renderer`.
    engine::Ref<engine::GameObject> model;

protected:
    void Collected(InGameCharacter& character) override;

private:
    void ShowBottle(bool visible) const;
};
