#pragma once
// CanvasGroup: fades, locks or lets touches through a whole UI subtree at once (screens fade
// in and out with it).

#include "platform/core/Math.h"
#include "platform/object/Component.h"

namespace engine {

class CanvasGroup final : public Component {
    LANES_COMPONENT(CanvasGroup)
public:
    CanvasGroup() = default;
    bool ReceivesUpdates() const override { return false; }

    // Multiplies the alpha of every graphic below.
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }
    // Off: no button below can be pressed (they show their disabled look).
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Off: touches pass through the subtree to whatever lies beneath.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    // On: groups above this one have no say over its subtree.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on);

    // What the live groups on `object` and above allow, nearest first, up to one that ignores
    // its parents.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

    void OnEnable() override { RefreshButtons(); }
    void OnDisable() override { RefreshButtons(); }

    static void Reflect();

private:
    void RefreshButtons();

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
