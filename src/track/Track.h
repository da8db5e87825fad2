#pragma once
// Track: the streamed track — segment manager, segments and zones, the instance pool and the
// spawn markers. RegisterTrackTypes() puts them into the type registry (idempotent).

#include "track/BoostSpawner.h"
#include "track/CandySpawner.h"
#include "track/CoinSpawner.h"
#include "track/InstancePool.h"
#include "track/Segment.h"
#include "track/SegmentManager.h"
#include "track/Spawner.h"
#include "track/WorldZone.h"
#include "track/Zone.h"

void RegisterTrackTypes();
