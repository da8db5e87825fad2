/*
 * Flattens a segment's object tree into axis-aligned boxes in the root's frame, each marked with
 * what it means to the runner. FromTemplate builds a temporary copy of a prefab and hands it to
 * FromRoot, which first lists the vehicles and then sorts the colliders into kinds. A piece that
 * rides on a vehicle refers to it by index, so the pieces and the vehicle list must stay together.
 * The boxes keep their authored places, and OffsetAt tells how far a vehicle's piece is shifted
 * along z for a given runner position.
 */
#include "track/SegmentGeometry.h"

#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "runner/Blocker.h"
#include "runner/VehicleObstacle.h"
#include "runner/WallCollider.h"
#include "track/Segment.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr std::string_view kDanceFloorTag = "DanceFloorEnter";
constexpr std::string_view kFloorLayer = "Platform";

// Authored active up to the template root (the scratch parent is inactive on purpose).
bool ActiveInTemplate(const engine::GameObject& object, const engine::Transform& root) {
    // Reads each object's own flag up to and including the root, and stops there so that the
    // inactive parent above it has no say.
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (!t->gameObject().activeSelf()) return false;
        if (t == &root) return true;
    }
    return true;
}

// Transforms the eight corners and takes their extremes, so a rotated volume gets a larger box: a
// cube of half size 1 turned 45 degrees about y reaches about 1.41 along x and z.
SegmentGeometry::Box BoundsIn(const engine::Matrix4& toRoot, const engine::Vector3& centre,
                              const engine::Vector3& half) {
    SegmentGeometry::Box box{engine::Vector3(1e9f), engine::Vector3(-1e9f)};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of `i` choose the signs: 5 has bits 1 and 4 set, giving +x, -y, +z.
        const engine::Vector3 corner(centre.x + ((i & 1) ? half.x : -half.x), centre.y + ((i & 2) ? half.y : -half.y),
                                     centre.z + ((i & 4) ? half.z : -half.z));
        const engine::Vector3 p = engine::Vector3(toRoot * engine::Vector4(corner, 1.0f));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

// The volume of an enabled collider on `object`, in the root's frame; false without one.
bool VolumeOf(const engine::GameObject& object, const engine::Matrix4& rootInverse, SegmentGeometry::Box& out) {
    const engine::Matrix4 toRoot = rootInverse * object.transform().localToWorldMatrix();
    if (const auto* b = object.GetComponent<engine::BoxCollider>(); b != nullptr && b->enabled()) {
        out = BoundsIn(toRoot, b->center(), b->size() * 0.5f);
        return true;
    }
    // Reached when there is no enabled box, so a box wins over a sphere. The sphere is measured as
    // the cube around it, which takes in a little more than the sphere itself.
    if (const auto* s = object.GetComponent<engine::SphereCollider>(); s != nullptr && s->enabled()) {
        out = BoundsIn(toRoot, s->center(), engine::Vector3(s->radius()));
        return true;
    }
    return false;
}

// The order of the tests is the precedence: a Blocker on the floor layer counts as an obstacle,
// and FromRoot adds its floor side separately. `kind` is left alone when the result is false.
bool KindOf(const engine::GameObject& object, int floorLayer, SegmentGeometry::Kind& kind) {
    if (const Blocker* blocker = object.GetComponent<Blocker>()) {
        kind = blocker->Type() == BlockerType::slide ? SegmentGeometry::Kind::SlideObstacle
                                                      : SegmentGeometry::Kind::Obstacle;
        return true;
    }
    if (object.GetComponent<WallCollider>() != nullptr) {
        kind = SegmentGeometry::Kind::Wall;
        return true;
    }
    if (object.tag() == kDanceFloorTag) {
        kind = SegmentGeometry::Kind::DanceFloor;
        return true;
    }
    if (floorLayer >= 0 && object.layer() == floorLayer) {
        kind = SegmentGeometry::Kind::Floor;
        return true;
    }
    return false;
}

// Leaves the root's own name out, so an object two levels down reads as "Parent/Child".
std::string PathIn(const engine::GameObject& object, const engine::Transform& root) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform().parent(); t != nullptr && t != &root; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

}  // namespace

// A prefab that cannot be built gives an empty geometry rather than an error, and adds nothing to
// `problems`.
SegmentGeometry SegmentGeometry::FromTemplate(const engine::Prefab& prefab, std::vector<std::string>* problems) {
    engine::GameObject* scratch = engine::GameObject::Create("SegmentGeometry");
    // Switched off before the template is built beneath it, so the copy is never active in the
    // hierarchy.
    scratch->SetActive(false);
    engine::InstantiateOptions options;
    options.parent = &scratch->transform();
    const engine::InstantiateResult built = engine::InstantiateChecked(prefab, options);
    SegmentGeometry geometry = built.root ? FromRoot(*built.root, problems) : SegmentGeometry{};
    // Takes the built copy down with it, so it has to come after FromRoot has read all it needs
    // from the objects.
    engine::Object::DestroyImmediate(scratch);
    return geometry;
}

SegmentGeometry SegmentGeometry::FromRoot(engine::GameObject& root, std::vector<std::string>* problems) {
    SegmentGeometry geometry;
    const Segment* segment = root.GetComponent<Segment>();
    geometry.length = segment ? segment->Length() : Segment::defaultSegmentLength;
    // Brings world positions into the root's frame, so the results do not depend on where the root
    // stands.
    const engine::Matrix4 rootInverse = glm::inverse(root.transform().localToWorldMatrix());

    std::vector<VehicleObstacle*> drivers;
    root.GetComponentsInChildren(drivers, true);
    std::vector<const engine::Transform*> bodies;
    // `bodies` and geometry.vehicles grow together, and a skipped driver is left out of both, so
    // one index serves for the two lists. Pieces are matched against `bodies` further down, which
    // is why this loop runs first.
    for (const VehicleObstacle* v : drivers) {
        const engine::Transform* body = v->_vehicleRoot.Get();
        if (body == nullptr || !ActiveInTemplate(v->gameObject(), root.transform())) continue;
        // The driver's own origin in the root's frame. The moving body is a separate transform,
        // whose authored local z is stored beside it because OffsetAt measures the shift from
        // there.
        const engine::Vector3 anchor =
            engine::Vector3(rootInverse * v->transform().localToWorldMatrix() * engine::Vector4(0, 0, 0, 1));
        geometry.vehicles.push_back({anchor.z, body->localPosition().z, v->_speedFactor, v->_vehicleLength,
                                     PathIn(v->gameObject(), root.transform())});
        bodies.push_back(body);
    }

    // A negative number means there is no such layer; no piece then becomes a floor.
    const int floorLayer = engine::LayerMask::NameToLayer(kFloorLayer);
    std::vector<engine::Transform*> all;
    root.GetComponentsInChildren(all, true);
    for (const engine::Transform* t : all) {
        const engine::GameObject& object = t->gameObject();
        Piece piece;
        if (!KindOf(object, floorLayer, piece.kind) || !ActiveInTemplate(object, root.transform())) continue;
        piece.name = PathIn(object, root.transform());
        if (!VolumeOf(object, rootInverse, piece.box)) {
            // Only an obstacle without a volume is reported; walls, dance floors and floors
            // without one are dropped silently.
            const bool obstacle = piece.kind == Kind::Obstacle || piece.kind == Kind::SlideObstacle;
            if (obstacle && problems != nullptr) {
                problems->push_back(
                    fmt::format("Blocker '{}' has no collider, so it never stops the runner", piece.name));
            }
            continue;
        }
        // The body itself and all that hangs below it ride with the vehicle. If bodies are nested,
        // the later one in the list wins.
        for (std::size_t v = 0; v < bodies.size(); ++v) {
            if (t == bodies[v] || t->IsChildOf(*bodies[v])) piece.vehicle = static_cast<int>(v);
        }
        // An obstacle or a wall on the floor layer is also stood on.
        if (piece.kind != Kind::Floor && floorLayer >= 0 && object.layer() == floorLayer) {
            // The copy keeps the box and the vehicle index, so the top of a moving obstacle
            // carries a runner at the place where its side is met.
            Piece floor = piece;
            floor.kind = Kind::Floor;
            geometry.pieces.push_back(std::move(floor));
        }
        geometry.pieces.push_back(std::move(piece));
    }
    // Orders the pieces by their near edge, so RunnerModel::Touch, which names the first killing
    // piece it meets, favours the one that starts earliest. For vehicles this is the authored
    // edge, not the shifted one.
    std::sort(geometry.pieces.begin(), geometry.pieces.end(),
              [](const Piece& a, const Piece& b) { return a.box.min.z < b.box.min.z; });
    return geometry;
}

// Leaves the vehicle list empty, which is sound because the pieces kept have a negative index and
// OffsetAt returns 0 for them before any lookup. Their order is preserved.
SegmentGeometry SegmentGeometry::WithoutVehicles() const {
    SegmentGeometry out;
    out.length = length;
    for (const Piece& p : pieces) {
        if (p.vehicle < 0) out.pieces.push_back(p);
    }
    return out;
}

// Gives the shift to add to a piece's authored z. Take an anchor at 40, a runner at 10 with world
// z 0, _characterZPos 0, length 5, factor 0.5 and body z 2: the anchor is 30 ahead, and (30 - 0 -
// 5) * 0.5 - 2 = 10.5. With the runner at 20 it is 5.5, so the vehicle comes nearer by half a unit
// for each unit run, on top of the run itself.
float SegmentGeometry::OffsetAt(const Piece& piece, float runnerZ, float runnerWorldZ) const {
    if (piece.vehicle < 0) return 0.0f;
    const Vehicle& v = vehicles[static_cast<std::size_t>(piece.vehicle)];
    const float anchorWorldZ = v.anchorZ - runnerZ + runnerWorldZ;
    return (anchorWorldZ - VehicleObstacle::_characterZPos - v.length) * v.speedFactor - v.bodyLocalZ;
}
