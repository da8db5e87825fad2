/*
 * Registers Zone's fields under their public names and installs the loader through which Resources
 * obtains a zone by name. Both happen in one call, so it has to run before zones are requested
 * from Resources.
 */
#include "track/Zone.h"

#include "game_flow/DefinitionAsset.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefab.h"

void Zone::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<Zone>()
        .Field("segmentCount", &Zone::_segmentCount)
        .Field("randomizeSegments", &Zone::_randomizeSegments)
        .Field("probabilityOfSecondary", &Zone::_probabilityOfSecondary)
        .Field("startSpeed", &Zone::_startSpeed)
        .Field("primarySegmentTemplates", &Zone::_primarySegmentTemplates)
        .Field("secondarySegmentTemplates", &Zone::_secondarySegmentTemplates)
        .Field("sceneryTemplates", &Zone::_sceneryTemplates)
        .Field("secondarySceneryTemplates", &Zone::_secondarySceneryTemplates);
    engine::Resources::RegisterLoader<Zone>([](std::string_view name) {
        auto zone = DefinitionAsset::Load<Zone>(name);
        // Messages identify a zone by this name. A failed load stays null and is returned as such.
        if (zone) zone->SetName(name);
        return zone;
    });
}
