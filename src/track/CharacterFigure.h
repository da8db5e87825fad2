#pragma once
// CharacterFigure: picks a character other than the player's and stands a clone of its model in
// the scenery, playing an animation state, with its music-note attractor switched off.

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class Character;

class CharacterFigure {
public:
    // One character uniformly among the profile's characters whose name is neither the selected
    // character's nor `alsoExcluded`; nullptr when none is left or there is no profile.
    static std::shared_ptr<const Character> Choose(std::string_view alsoExcluded = {});
    // Clones `character`'s model under `parent` (placed locally as in its template) and starts
    // `state` on its animator. Returns the figure's animator; nullptr when it has none.
    static engine::Animator* Spawn(const Character& character, engine::Transform& parent, const std::string& state);

private:
    static void DisableNoteAttractors(engine::GameObject& root);
};
