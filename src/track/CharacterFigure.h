#pragma once
// CharacterFigure: picks a character other than the player's and stands a clone of its model in
// the scenery, playing an animation state, with its music-note attractor switched off. Figures come
// from and go back to the segment pool, so laying a segment again builds none.

#include "platform/object/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class Character;

class CharacterFigure {
public:
    // One character uniformly among the profile's characters whose name is neither the selected
    // character's nor `alsoExcluded`'s; nullptr when none is left or there is no profile.
    static std::shared_ptr<const Character> Choose(const Character* alsoExcluded = nullptr);
    // Stands a copy of `character`'s model under `parent` (placed locally as in its template; a
    // kept one when the segment pool has it) and starts `state` on its animator. `figure` is set to
    // the copy. Returns the figure's animator; nullptr when it has none.
    static engine::Animator* Spawn(const Character& character, engine::Transform& parent, const std::string& state,
                                   engine::Ref<engine::GameObject>& figure);
    // Hands the figure to the segment pool (destroyed when there is none) and clears `figure`.
    static void Release(engine::Ref<engine::GameObject>& figure);

private:
    static void DisableNoteAttractors(engine::GameObject& root);
};
