/*
 * Registers the confetti pile under Collectable, with the fields GroundPile shares among its
 * kinds.
 */
#include "pickups/ConfettiPile.h"

#include "platform/object/TypeRegistry.h"

void ConfettiPile::RegisterType() {
    auto builder = engine::TypeRegistry::Instance().RegisterDerived<ConfettiPile, Collectable>();
    RegisterFields(builder);
}
