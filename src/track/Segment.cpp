#include "track/Segment.h"

#include "challenges/ChallengeManager.h"
#include "pickups/Collectable.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Prefab.h"
#include "track/DanceFloorNPC.h"
#include "track/InstancePool.h"
#include "track/NPCCharacterSpawn.h"
#include "track/SegmentPool.h"

std::vector<Collectable*> Segment::_pickups;
std::vector<NPCCharacterSpawn*> Segment::_figureStands;
std::vector<DanceFloorNPC*> Segment::_danceFloors;

namespace {
// From this challenge rank on, zones dress with their secondary scenery.
constexpr int32_t kPartyRank = 40;

int32_t CurrentChallengeRank() {
    const ChallengeManager* challenges = ChallengeManager::Instance();
    return challenges ? challenges->ChallengeRank() : 1;
}

// The pickups at and below `t`, depth first, leaving out the subtree of `skip`.
void CollectPickups(engine::Transform& t, const engine::GameObject* skip, std::vector<Collectable*>& out) {
    engine::GameObject& go = t.gameObject();
    if (&go == skip) return;
    go.GetComponents(out);
    for (int i = 0; i < t.childCount(); ++i) CollectPickups(*t.GetChild(i), skip, out);
}
}  // namespace

bool Segment::IsOutOfCamera() const { return transform().position().z < -_length; }

void Segment::Awake() {
    _transform = &transform();
    // The anchor's mesh only shows the author where the scenery goes.
    if (engine::Transform* root = _sceneryRoot.Get()) {
        if (auto* placeholder = root->GetComponent<engine::MeshRenderer>()) placeholder->SetEnabled(false);
    }
}

void Segment::Start() { Dress(); }

const Zone::Templates& Segment::ZoneScenery(const Zone& zone) {
    return CurrentChallengeRank() >= kPartyRank ? zone.SecondarySceneryTemplates() : zone.SceneryTemplates();
}

void Segment::Dress() {
    engine::Transform* root = _sceneryRoot.Get();
    if (!root || !_zone) return;
    const Zone::Templates& list = !_sceneryTemplatesOverride.empty() ? _sceneryTemplatesOverride : ZoneScenery(*_zone);
    if (list.empty()) {
        engine::Log::Warning("Segment '{}' has a sceneryRoot but zone '{}' offers no scenery for this rank; add "
                             "sceneryTemplates to the zone or sceneryTemplatesOverride to the segment",
                             name(), _zone->name());
        return;
    }
    const auto& chosen = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    InstancePool* pool = InstancePool::Instance();
    if (!chosen || !pool) return;
    engine::GameObject* piece = pool->GetScenery(chosen->name(), _transform->position(), root);
    if (!piece) return;
    piece->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    _scenery = piece;
}

void Segment::ReturnPooledObjects(Segment* nextSegment) {
    // Pickups still on their way to the runner (pulled within the last second) travel on with
    // the next segment; the rest go back to their pools.
    // NOTE: collected first, because returning a pickup re-parents it away from this segment.
    // Scenery is dressing only (the spawners lay pickups on the segment itself), and the largest
    // part of a segment: its walk is left out.
    _pickups.clear();
    CollectPickups(transform(), _scenery.Get(), _pickups);
    for (Collectable* pickup : _pickups) {
        if (!nextSegment || pickup->ReadyForRelease()) {
            pickup->ReturnToPool();
        } else {
            pickup->transform().SetParent(&nextSegment->transform(), true);
        }
    }
    if (engine::GameObject* piece = _scenery.Get()) {
        if (InstancePool* pool = InstancePool::Instance()) pool->ReturnScenery(piece);
    }
    _scenery.Reset();
    // Emptied of their coins above; kept whole, a trail is laid again instead of cloned.
    for (auto& trail : _coinTrails) SegmentPool::Release(trail);
    // Figures stood at run time would be destroyed with the segment's reset; kept, they are laid again.
    _figureStands.clear();
    gameObject().GetComponentsInChildren(_figureStands, true);
    for (NPCCharacterSpawn* stand : _figureStands) stand->ReleaseFigure();
    _danceFloors.clear();
    gameObject().GetComponentsInChildren(_danceFloors, true);
    for (DanceFloorNPC* floor : _danceFloors) floor->ReleaseFigures();
}

void Segment::AddCoinTrail(engine::GameObject& trail) {
    for (auto& ref : _coinTrails) {
        if (ref.Get() == nullptr) {
            ref = &trail;
            return;
        }
    }
}

void Segment::RoomForCoinTrails() {
    engine::Transform& t = gameObject().transform();
    t.ReserveChildren(t.childCount() + static_cast<int>(_coinTrails.size()));
}

void Segment::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<Segment>()
        .Field("length", &Segment::_length)
        .Field("sceneryRoot", &Segment::_sceneryRoot)
        .Field("sceneryTemplatesOverride", &Segment::_sceneryTemplatesOverride);
}
