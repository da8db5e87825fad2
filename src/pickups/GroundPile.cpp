#include "pickups/GroundPile.h"

#include "challenges/ChallengeManager.h"
#include "game_flow/GameConstants.h"
#include "game_flow/GameManager.h"
#include "platform/object/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "runner/InGameCharacter.h"

void GroundPile::Awake() { _renderer = gameObject().GetComponentInChildren<engine::Renderer>(true); }

void GroundPile::Collected(InGameCharacter& character) {
    if (GameManager* game = GameManager::Instance()) {
        game->IncrementScoreWithStinger(GameConstants::Instance().LeafPileScoreBonus(), transform().position());
    }
    if (ChallengeManager* challenges = ChallengeManager::Instance()) {
        challenges->IncrementChallengeAttribute(Attribute(), 1);
    }
    if (engine::Renderer* pile = _renderer.Get()) pile->SetEnabled(false);
    // Landing in the pile bursts it differently from running through it.
    const bool landed = character.CurrentMotion() == CharacterMotion::falling;
    if (engine::GameObject* burst = (landed ? _jumpParticleEffect : _runParticleEffect).Get()) {
        burst->SetActive(true);
        // A burst kept on an object that is already shown (the heap itself) is played outright.
        if (auto* particles = burst->GetComponent<engine::ParticleSystem>()) particles->Play();
    }
}
