/*
 * Fills two spots with figures of differently named characters and later hands both back. Start
 * makes the first choice, then excludes it from the second; ReleaseFigures clears what Start set,
 * so Start can run again.
 */
#include "track/DanceFloorNPC.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "profile/Character.h"
#include "track/CharacterFigure.h"

void DanceFloorNPC::Start() {
    engine::Transform* spot1 = npc1.Get();
    engine::Transform* spot2 = npc2.Get();
    if (spot1 == nullptr || spot2 == nullptr) {
        engine::Log::Warning("DanceFloorNPC on '{}': fields 'npc1' and 'npc2' must name the two spots inside the "
                             "prefab; the missing spot stays empty.",
                             gameObject().name());
    }
    std::shared_ptr<const Character> first;
    if (spot1 != nullptr) {
        first = CharacterFigure::Choose();
        if (first) _anim1 = CharacterFigure::Spawn(*first, *spot1, _animatorState, _figure1);
    }
    if (spot2 != nullptr) {
        // `first` is null when its spot is missing or nobody was eligible; then the selected
        // character alone is excluded. With just one other character, the first spot gets it and
        // this one stays empty.
        if (const auto dancer = CharacterFigure::Choose(first.get())) {
            _anim2 = CharacterFigure::Spawn(*dancer, *spot2, _animatorState, _figure2);
        }
    }
}

void DanceFloorNPC::ReleaseFigures() {
    // The animators belong to the figures, so these refs are dropped before the pool can lend the
    // figures elsewhere.
    _anim1.Reset();
    _anim2.Reset();
    CharacterFigure::Release(_figure1);
    CharacterFigure::Release(_figure2);
}

void DanceFloorNPC::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<DanceFloorNPC>()
        .Field("npc1", &DanceFloorNPC::npc1)
        .Field("npc2", &DanceFloorNPC::npc2)
        .Field("animatorState", &DanceFloorNPC::_animatorState);
}
