/*
 * Stands a chosen figure at Start, if there is one, keeps refs to it and its animator, passes hits
 * on as the "Hit" trigger and gives the figure back on release.
 */
#include "track/NPCCharacterSpawn.h"

#include "platform/object/TypeRegistry.h"
#include "profile/Character.h"
#include "track/CharacterFigure.h"

void NPCCharacterSpawn::Start() {
    if (const auto figure = CharacterFigure::Choose()) {
        _animator = CharacterFigure::Spawn(*figure, transform(), _animatorState, _figure);
    }
}

void NPCCharacterSpawn::Hit() {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Hit");
}

void NPCCharacterSpawn::ReleaseFigure() {
    // Dropped first, so a later Hit finds no animator.
    _animator.Reset();
    CharacterFigure::Release(_figure);
}

void NPCCharacterSpawn::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<NPCCharacterSpawn>()
        .Field("animatorState", &NPCCharacterSpawn::_animatorState)
        .Method("Hit", &NPCCharacterSpawn::Hit);
}
