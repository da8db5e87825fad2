/*
 * Registers the leaf pile under Collectable, with the fields GroundPile shares among its kinds.
 */
#include "pickups/LeafPile.h"

#include "platform/object/TypeRegistry.h"

void LeafPile::RegisterType() {
    auto builder = engine::TypeRegistry::Instance().RegisterDerived<LeafPile, Collectable>();
    RegisterFields(builder);
}
