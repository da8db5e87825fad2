#pragma once
// QueryTriggerInteraction: whether a ray or overlap query sees trigger volumes.

namespace engine {

enum class QueryTriggerInteraction {
    UseGlobal,  // the world's queriesHitTriggers setting (true unless changed)
    Ignore,
    Collide,
};

}  // namespace engine
