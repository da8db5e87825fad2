#pragma once
// TutorialHint: the prompt that shows a new player the way past the obstacle they died on in the
// tutorial, so the rewind that follows makes sense even before the first tutorial volume.

#include "runner/CharacterPosition.h"
#include "runner/TutorialType.h"

namespace engine {
class Collider;
}

class Blocker;

class TutorialHint {
public:
    // Obstacles whose top is no higher than this are jumped; taller ones are dodged.
    static constexpr float kJumpableTop = 1.5f;

    // Slide under a slide obstacle, jump a low one, else change to a lane away from the runner's.
    static TutorialType For(const Blocker& blocker, const engine::Collider* volume, CharacterPosition lane);
    // Shows `type`'s prompt on the HUD; nothing without one.
    static void Show(TutorialType type);
};
