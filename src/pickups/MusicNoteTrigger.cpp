/*
 * Turns each particle collision into one counted note and one bonus, with the stinger placed at
 * this object rather than at the particle. Either manager may be absent without stopping the
 * other's part.
 */
#include "pickups/MusicNoteTrigger.h"

#include "challenges/ChallengeManager.h"
#include "game_flow/GameConstants.h"
#include "game_flow/GameManager.h"
#include "platform/object/TypeRegistry.h"

void MusicNoteTrigger::OnParticleCollision(engine::GameObject& /*other*/) {
    if (ChallengeManager* challenges = ChallengeManager::Instance()) {
        challenges->IncrementChallengeAttribute(ChallengeAttribute::CollectMusicNote, 1);
    }
    if (GameManager* game = GameManager::Instance()) {
        game->IncrementScoreWithStinger(GameConstants::Instance().MusicNoteScoreBonus(), transform().position());
    }
}

void MusicNoteTrigger::RegisterType() { engine::TypeRegistry::Instance().Register<MusicNoteTrigger>(); }
