#pragma once
// Segment: one authored piece of track at the root of a segment template. Hides its scenery
// placeholder, dresses itself with pooled scenery, tells when it has passed the runner and hands
// its pooled objects back when it is dropped.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "track/Zone.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace engine

class Collectable;
class DanceFloorNPC;
class NPCCharacterSpawn;

class Segment : public engine::Component {
    LANES_COMPONENT(Segment)
public:
    static constexpr float defaultSegmentLength = 72.0f;

    // Along z, in units; the segment's origin is its start and the next one starts this far on.
    float Length() const { return _length; }
    const std::shared_ptr<Zone>& GetZone() const { return _zone; }
    void SetZone(std::shared_ptr<Zone> zone) { _zone = std::move(zone); }
    bool IsBoostLandingSegment() const { return _isBoostLandingSegment; }
    void SetIsBoostLandingSegment(bool value) { _isBoostLandingSegment = value; }
    // Position within its zone, from 0.
    int32_t ZoneSegmentIndex() const { return _zoneSegmentIndex; }
    void SetZoneSegmentIndex(int32_t value) { _zoneSegmentIndex = value; }
    // The scenery piece taken from the pool, if any.
    engine::GameObject* Scenery() const { return _scenery.Get(); }

    // The scenery a segment of `zone` dresses with at the current challenge rank (an override aside).
    static const Zone::Templates& ZoneScenery(const Zone& zone);

    // Wholly behind the runner (world z below -Length).
    bool IsOutOfCamera() const;
    // Pooled objects go back to their pools, the coin trails to the segment pool; `nextSegment` is
    // where items still on their way to the runner would travel on.
    void ReturnPooledObjects(Segment* nextSegment);
    // A boost's coin trail laid along this segment, kept with it until it is dropped.
    void AddCoinTrail(engine::GameObject& trail);
    // Room under the segment for the trails it keeps, made before it is laid: a take-off lays them
    // in a running frame.
    void RoomForCoinTrails();

    void Awake() override;
    void Start() override;

    static void RegisterType();

private:
    void Dress();

    float _length = defaultSegmentLength;
    engine::Ref<engine::Transform> _sceneryRoot;
    std::shared_ptr<Zone> _zone;
    bool _isBoostLandingSegment = false;
    int32_t _zoneSegmentIndex = 0;
    std::vector<std::shared_ptr<engine::Prefab>> _sceneryTemplatesOverride;
    engine::Transform* _transform = nullptr;
    engine::Ref<engine::GameObject> _scenery;
    // NOTE: a boost lays at most one trail on a segment; one laid beyond these is not kept and goes
    // with the segment's reset, as a run-time addition.
    std::array<engine::Ref<engine::GameObject>, 2> _coinTrails;
    // Scratch lists of the pickups and figure stands under a segment while it hands them back;
    // class-wide, so a fresh copy of a segment does not grow its own on its first drop.
    static std::vector<Collectable*> _pickups;
    static std::vector<NPCCharacterSpawn*> _figureStands;
    static std::vector<DanceFloorNPC*> _danceFloors;
};
