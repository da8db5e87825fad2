/*
 * Answers what the groups around an object allow by walking from it to the root, and refreshes
 * buttons when a group changes. Alpha, interaction and raycast queries share one walk and differ
 * only in the callback. Nothing is cached on the objects below, but a button's tint is stored on
 * its graphic, so changes that affect interaction have to be pushed through RefreshButtons.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/object/FieldTraits.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Button.h"

#include <vector>

namespace engine {

namespace {

// Calls `fn` for each live group from `object` upwards until it returns false or a group
// ignores its parents.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
    for (const GameObject* go = &object; go != nullptr; go = go->ParentObject()) {
        for (const auto& component : go->components()) {
            const auto* group = ComponentCast<CanvasGroup>(component.get());
            if (!group || !group->isActiveAndEnabled()) continue;
            // The callback runs before the ignore flag is tested, so a group that ignores its
            // parents still has its own say. The return ends the whole walk, not just this
            // object's components.
            if (!fn(*group) || group->ignoreParentGroups()) return;
        }
    }
}

}  // namespace

void CanvasGroup::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    RefreshButtons();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
    ignoreParentGroups_ = on;
    RefreshButtons();
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Nested fades multiply: a group at 0.5 inside another at 0.5 gives 0.25.
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    // The assignment's value is also the callback's result, so the first group that refuses ends
    // the walk with false. With no live group the answer stays true.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts(); });
    return allowed;
}

void CanvasGroup::RefreshButtons() {
    // Only when a group changes; the list keeps its capacity for the next time.
    static std::vector<Button*> buttons;
    // The list is shared by all groups, so RefreshTint must not lead back into this method while
    // the loop runs.
    buttons.clear();
    gameObject().GetComponentsInChildren(buttons, true);
    for (Button* b : buttons) b->RefreshTint();
}

void CanvasGroup::Reflect() {
    // Alpha is clamped by its setter; the three flags are written directly and don't refresh the
    // buttons, which OnEnable does.
    TypeRegistry::Instance()
        .Register<CanvasGroup>()
        .Property<float>("alpha", [](CanvasGroup& g, float a) { g.SetAlpha(a); })
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

}  // namespace engine
