#pragma once
// PickupContentRules: the authoring rules of the pickups — the game scene's score stinger, a
// candy pool that offers every kind the ladders count (each able to hide when taken), and an aura
// on every magnet that pulls pickups. Run by `lanes --validate-content`; every fault is logged
// with the asset, the field and the fix.

// Adds the pickup rules to the content check (idempotent).
void RegisterPickupContentRules();

namespace PickupContentRules {

// GameManager.scoreStingerTemplate of every scene: set, and a ScoreStinger with a TextProxy.
int CheckScoreStingers();
// InstancePool.candyTemplates of every scene: candy, balloon, party balloon, party hat and disco
// ball, each with a LODGroup to hide it on collection.
int CheckCandyPools();
// Every CollectableMagnet of the scenes and the character models that pulls more than boosts has
// an aura (`mesh`).
int CheckMagnetAuras();
// All of the above; what the content check runs.
int CheckAll();

}  // namespace PickupContentRules
