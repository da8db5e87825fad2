#pragma once
// CoinCollectable: the coin — spins while it waits, flies up and shrinks when taken, shows a
// pooled sparkle, and adds one coin to the run.

#include "pickups/Collectable.h"
#include "platform/object/Ref.h"
#include "platform/tween/TweenHandle.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

class CoinCollectable : public Collectable {
    LANES_COMPONENT(CoinCollectable)
public:
    // The billboard's spin runs down from this frame.
    static constexpr int kLastSpinFrame = 63;
    // The sparkle appears this far into the collection animation.
    static constexpr float kEffectDelay = 0.25f;

    void OnEnable() override;
    void ReturnToPool() override;

    engine::GameObject* Effect() const { return effect.Get(); }

    static void RegisterType();

    // Configuration.
    engine::Ref<engine::GameObject> _shadow;
    engine::Ref<engine::Transform> _coin3dT;
    engine::Ref<engine::SpriteRenderer> _coinBillboard;
    std::vector<std::shared_ptr<engine::Sprite>> _coinSprites;

    engine::Ref<engine::GameObject> effect;

protected:
    void Collected(InGameCharacter& character) override;

private:
    void ShowSpin(float x);
    bool OutOfView() const;
    void ShowShadow(bool visible) const;

    engine::TweenHandle _rotateTween;
    engine::TweenHandle _collectSequence;
};
