/*
 * Registers the trigger's configurable field by name with the type registry.
 */
#include "pickups/ScoreTrigger.h"

#include "platform/object/TypeRegistry.h"

void ScoreTrigger::RegisterType() {
    engine::TypeRegistry::Instance().Register<ScoreTrigger>().Field("triggerType", &ScoreTrigger::_triggerType);
}
