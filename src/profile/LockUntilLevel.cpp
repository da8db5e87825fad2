/*
 * Checks the challenge rank once at start and deactivates the object below kUnlockRank; without a
 * ChallengeManager the rank counts as 0, while exactly 40 stays visible.
 */
#include "profile/LockUntilLevel.h"

#include "challenges/ChallengeManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

void LockUntilLevel::Start() {
    // Decided once: the game scene is reloaded for every run.
    const ChallengeManager* challenges = ChallengeManager::Instance();
    const int32_t rank = challenges != nullptr ? challenges->ChallengeRank() : 0;
    if (rank < kUnlockRank) gameObject().SetActive(false);
}

void LockUntilLevel::RegisterType() { engine::TypeRegistry::Instance().Register<LockUntilLevel>(); }
