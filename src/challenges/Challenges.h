#pragma once
// Challenges: the challenge model, the per-world rank ladders and their manager, the challenge
// list display, the challenge volumes on track pieces and the achievements service.
// RegisterChallengeTypes() puts the folder's types and asset loaders into the registries
// (idempotent; also registers the game flow's).

#include "challenges/Achievements.h"
#include "challenges/Challenge.h"
#include "challenges/ChallengeAttribute.h"
#include "challenges/ChallengeContext.h"
#include "challenges/ChallengeEntry.h"
#include "challenges/ChallengeLadder.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeRankGroup.h"
#include "challenges/ChallengeRankProgressBar.h"
#include "challenges/ChallengeRankUnlockScreen.h"
#include "challenges/ChallengeRecord.h"
#include "challenges/ChallengeTrigger.h"
#include "challenges/ChallengeWorld.h"
#include "challenges/ChallengesPane.h"
#include "challenges/WorldChallenges.h"

void RegisterChallengeTypes();
