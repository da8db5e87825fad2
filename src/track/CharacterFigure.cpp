#include "track/CharacterFigure.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "profile/Character.h"
#include "profile/PlayerManager.h"

#include <vector>

namespace {

// The pickups' note attractor; looked up by name so the figures need not link the pickups.
constexpr std::string_view kNoteAttractorType = "MusicNoteAttractor";

}  // namespace

std::shared_ptr<const Character> CharacterFigure::Choose(std::string_view alsoExcluded) {
    const PlayerManager* profile = PlayerManager::Instance();
    if (profile == nullptr || profile->CharacterData().empty()) return nullptr;
    const std::string selected = profile->SelectedCharacter().CharacterName();
    std::vector<std::shared_ptr<const Character>> candidates;
    candidates.reserve(profile->CharacterData().size());
    for (const auto& character : profile->CharacterData()) {
        if (!character) continue;
        const std::string name = character->CharacterName();
        if (name == selected || (!alsoExcluded.empty() && name == alsoExcluded)) continue;
        candidates.push_back(character);
    }
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

engine::Animator* CharacterFigure::Spawn(const Character& character, engine::Transform& parent,
                                         const std::string& state) {
    engine::GameObject* figure = engine::Instantiate(character.CharacterTemplate(), &parent);
    if (figure == nullptr) return nullptr;
    DisableNoteAttractors(*figure);
    engine::Animator* animator = figure->GetComponentInChildren<engine::Animator>(true);
    if (animator == nullptr) {
        engine::Log::Warning("Character '{}': its model '{}' has no Animator, so the figure under '{}' stands still.",
                             character.AssetName(), character.CharacterTemplateName(), parent.gameObject().name());
        return nullptr;
    }
    if (!state.empty()) animator->Play(state);
    return animator;
}

void CharacterFigure::DisableNoteAttractors(engine::GameObject& root) {
    if (engine::Component* attractor = root.GetComponent(kNoteAttractorType)) attractor->SetEnabled(false);
    engine::Transform& t = root.transform();
    for (int i = 0; i < t.childCount(); ++i) DisableNoteAttractors(t.GetChild(i)->gameObject());
}
