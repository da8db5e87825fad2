/*
 * Chooses scenery characters and stands their models, reusing pooled copies where it can. A caller
 * passes the result of Choose to Spawn and keeps the figure ref that Spawn fills; that ref is what
 * Release later needs to give the copy back. The class holds no state of its own, so the caller's
 * ref is the record of which figure stands where. Spawn releases the ref's old figure itself, so
 * it can be called again on the same ref.
 */
#include "track/CharacterFigure.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/detail/PrefabNode.h"
#include "profile/Character.h"
#include "profile/PlayerManager.h"
#include "track/SegmentPool.h"

namespace {

// The pickups' note attractor; looked up by name so the figures need not link the pickups.
constexpr std::string_view kNoteAttractorType = "MusicNoteAttractor";

}  // namespace

std::shared_ptr<const Character> CharacterFigure::Choose(const Character* alsoExcluded) {
    const PlayerManager* profile = PlayerManager::Instance();
    if (profile == nullptr || profile->CharacterData().empty()) return nullptr;
    // By the plain names: the shown name of a locked character is built text, a heap call a look.
    const std::string& selected = profile->SelectedCharacter().DisplayName();
    // Compares names rather than pointers, so two entries sharing a name are excluded together.
    // Null entries are never eligible.
    const auto eligible = [&](const std::shared_ptr<const Character>& character) {
        if (!character) return false;
        const std::string& name = character->DisplayName();
        return name != selected && (alsoExcluded == nullptr || name != alsoExcluded->DisplayName());
    };
    // Counted, then walked to the pick: a list of candidates would cost a heap call per figure.
    int count = 0;
    for (const auto& character : profile->CharacterData()) count += eligible(character) ? 1 : 0;
    if (count == 0) return nullptr;
    int pick = engine::Random::Range(0, count);
    for (const auto& character : profile->CharacterData()) {
        // The order of the test matters: `pick` drops for eligible entries alone. With 3 eligible
        // and pick 1, the first lowers it to 0 and the second is returned.
        if (eligible(character) && pick-- == 0) return character;
    }
    return nullptr;
}

engine::Animator* CharacterFigure::Spawn(const Character& character, engine::Transform& parent,
                                         const std::string& state, engine::Ref<engine::GameObject>& figure) {
    // Done before anything can fail, so the old figure goes back even when no new one can be made.
    Release(figure);
    const std::shared_ptr<engine::Prefab> model = character.CharacterTemplate();
    if (!model) {
        engine::Log::Error("Character '{}': its model '{}' is not loaded; check the asset name and the load errors "
                           "above. The spot under '{}' stays empty.",
                           character.AssetName(), character.CharacterTemplateName(), parent.gameObject().name());
        return nullptr;
    }
    SegmentPool* pool = SegmentPool::Instance();
    // The pool needs the template root's local position, so a model without a root skips the pool.
    // Either way, a null here falls through to a fresh clone.
    engine::GameObject* made = pool && model->root() ? pool->Take(*model, parent, model->root()->position) : nullptr;
    if (made == nullptr) made = engine::Instantiate(*model, &parent);
    if (made == nullptr) return nullptr;
    // Set before the animator is looked up: a model without an Animator returns null but still
    // stands, and the caller can release it through this ref.
    figure = made;
    DisableNoteAttractors(*made);
    engine::Animator* animator = made->GetComponentInChildren<engine::Animator>(true);
    if (animator == nullptr) {
        engine::Log::Warning("Character '{}': its model '{}' has no Animator, so the figure under '{}' stands still.",
                             character.AssetName(), character.CharacterTemplateName(), parent.gameObject().name());
        return nullptr;
    }
    // An empty state name leaves the animator in whatever state it is in.
    if (!state.empty()) animator->Play(state);
    return animator;
}

void CharacterFigure::Release(engine::Ref<engine::GameObject>& figure) { SegmentPool::Release(figure); }

// Walks the whole hierarchy depth first, since an attractor may sit below the root. It runs for
// pooled copies and fresh clones alike.
void CharacterFigure::DisableNoteAttractors(engine::GameObject& root) {
    if (engine::Component* attractor = root.GetComponent(kNoteAttractorType)) attractor->SetEnabled(false);
    engine::Transform& t = root.transform();
    for (int i = 0; i < t.childCount(); ++i) DisableNoteAttractors(t.GetChild(i)->gameObject());
}
