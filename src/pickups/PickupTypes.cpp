/*
 * Calls RegisterType on each concrete pickup type and on Collectable, which goes first, ahead of
 * the kinds that register as derived from it.
 */
#include "pickups/Pickups.h"

void RegisterPickupTypes() {
    Collectable::RegisterType();
    CoinCollectable::RegisterType();
    Candy::RegisterType();
    PartyHat::RegisterType();
    DiscoBall::RegisterType();
    Balloon::RegisterType();
    LeafPile::RegisterType();
    ConfettiPile::RegisterType();
    SodaBoost::RegisterType();
    CollectableMagnet::RegisterType();
    MusicNoteAttractor::RegisterType();
    MusicNoteTrigger::RegisterType();
    ScoreStinger::RegisterType();
    ScoreTrigger::RegisterType();
}
