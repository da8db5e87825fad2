#pragma once
// Track: the streamed track — segment manager, segments and zones, the instance pool, the
// spawn markers and the world dressing (light, party look, bend, lamps, figures).
// RegisterTrackTypes() puts them into the type registry (idempotent).

#include "track/BoostSpawner.h"
#include "track/CandySpawner.h"
#include "track/CoinSpawner.h"
#include "track/DanceFloorNPC.h"
#include "track/GameSceneLight.h"
#include "track/InstancePool.h"
#include "track/LightManager.h"
#include "track/NPCCharacterSpawn.h"
#include "track/Segment.h"
#include "track/SegmentManager.h"
#include "track/Spawner.h"
#include "track/SwitchToParty.h"
#include "track/WorldDistortionAnimator.h"
#include "track/WorldZone.h"
#include "track/Zone.h"

void RegisterTrackTypes();
