#pragma once
// WorldZone: one world's track configuration — its backdrop and the zones a run plays through.

#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "track/Zone.h"

#include <memory>
#include <string_view>
#include <vector>

struct WorldZone {
    static constexpr std::string_view StaticTypeName() { return "WorldZone"; }

    // This world's backdrop; active only while the world is current.
    engine::Ref<engine::GameObject> skyline;
    // Played in order; the last one repeats for ever.
    std::vector<std::shared_ptr<Zone>> zones;
    // Its primary templates are the boost landing segments.
    std::shared_ptr<Zone> boostTransitionZone;
    // Inserted after the first zone while the tutorial is incomplete.
    std::shared_ptr<Zone> tutorialZone;

    static void RegisterType();
};
