#pragma once
// Pickups: the collectable base, coins, the themed score pickups, the soda boost, the pickup
// magnet, the music notes, score stingers and score volumes. RegisterPickupTypes() puts them into the type registry (idempotent).

#include "pickups/Balloon.h"
#include "pickups/Candy.h"
#include "pickups/CoinCollectable.h"
#include "pickups/Collectable.h"
#include "pickups/CollectableMagnet.h"
#include "pickups/ConfettiPile.h"
#include "pickups/DiscoBall.h"
#include "pickups/FloatingPickup.h"
#include "pickups/GroundPile.h"
#include "pickups/LeafPile.h"
#include "pickups/MusicNoteAttractor.h"
#include "pickups/MusicNoteTrigger.h"
#include "pickups/PartyHat.h"
#include "pickups/ScoreStinger.h"
#include "pickups/ScoreTrigger.h"
#include "pickups/SodaBoost.h"
#include "pickups/TriggerType.h"

void RegisterPickupTypes();
