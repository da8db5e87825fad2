/*
 * Moves, turns, scales, re-parents and resizes objects that hold colliders, then checks that
 * physics finds each volume at its new world place and no longer at the old one. The first test
 * runs a table of such changes and probes with downward rays, before and after a fixed step. The
 * second watches trigger messages between two hierarchies moving towards each other. The third
 * checks that moving a carrier adds nothing to TransformChanges while queries still see the move.
 * Many cases sync first, so that what follows changes a volume physics already holds.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

#include "platform/object/TransformChanges.h"

using namespace physics_test;

namespace {

// A box on a new object under `parent` (nullptr: a root).
GameObject* Box(const std::string& name, Transform* parent, const Vector3& local, const Vector3& size = {1, 1, 1}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(local);
    // The size is set after the collider is added, so a box made here always has a shape field
    // written once it exists. The case that must do without that builds its box by hand.
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// A carrier named "Track" under `parent`.
GameObject* Carrier(Transform& parent) {
    GameObject* go = GameObject::Create("Track", &parent);
    go->transform().SetCarrier(true);
    return go;
}

// The name of what a ray straight down at (x, z) meets first, or "" for nothing.
std::string Below(float x, float z) {
    // The ray runs from y = 10 to y = -10 and reports the nearest hit, so of two stacked boxes the
    // one with the higher top is named.
    RaycastHit hit;
    if (!Physics::Raycast({x, 10, z}, {0, -1, 0}, 20, Physics::kAllLayers, hit)) return "";
    return hit.collider->gameObject().name();
}

// One change to a hierarchy and the two places to probe. Only x and z of the places count, since
// the ray comes straight down.
struct Case {
    const char* what;
    // Builds and moves things; the world has been stepped once before it runs.
    std::function<void(Rig&)> act;
    Vector3 probe;             // x and z of the downward ray
    const char* expect;        // what it meets there
    // Often this is not where the volume stood but where a stale record would put it, for instance
    // if it still followed the parent it has left.
    Vector3 formerPlace;       // where the volume was, now empty
};

}  // namespace

// The physics world keeps the volumes of a hierarchy relative to its root and re-reads only the
// ones that changed within it: each way a volume's world place changes must still reach the queries.
TEST(HierarchyTest, VolumesAreFoundWhereTheirHierarchyPutsThem) {
    const Case cases[] = {
        {"the root moves",
         [](Rig&) {
             GameObject* track = GameObject::Create("Track");
             Box("V", &track->transform(), {0, 0, 5});
             // Makes physics take in V at z = 5 first; without this the box would simply be added
             // at its final place and no update would be tested.
             Physics::SyncTransforms();
             track->transform().SetPosition({0, 0, -3});
         },
         {0, 0, 2}, "V", {0, 0, 5}},
        {"a parent below the root moves",
         [](Rig&) {
             GameObject* track = GameObject::Create("Track");
             GameObject* segment = GameObject::Create("Segment", &track->transform());
             Box("V", &segment->transform(), {0, 0, 5});
             Physics::SyncTransforms();
             segment->transform().SetLocalPosition({2, 0, 0});
         },
         {2, 0, 5}, "V", {0, 0, 5}},
        {"the root turns",
         [](Rig&) {
             GameObject* track = GameObject::Create("Track");
             Box("V", &track->transform(), {0, 0, 5});
             Physics::SyncTransforms();
             // A quarter turn about y takes +z to +x, so V swings from (0, 0, 5) to (5, 0, 0).
             track->transform().SetLocalEulerAngles({0, 90, 0});
         },
         {5, 0, 0}, "V", {0, 0, 5}},
        {"the root scales",
         [](Rig&) {
             GameObject* track = GameObject::Create("Track");
             Box("V", &track->transform(), {0, 0, 5});
             Physics::SyncTransforms();
             // The scale stretches the offset as well as the box: 5 becomes 10, and V now reaches
             // from 9 to 11.
             track->transform().SetLocalScale({1, 1, 2});
         },
         {0, 0, 10}, "V", {0, 0, 5}},
        {"re-parented to another root, which then moves, while the old one moves too",
         [](Rig&) {
             GameObject* a = GameObject::Create("A");
             GameObject* b = GameObject::Create("B");
             b->transform().SetPosition({4, 0, 0});
             GameObject* v = Box("V", &a->transform(), {0, 0, 5});
             Physics::SyncTransforms();
             v->transform().SetParent(&b->transform(), false);  // now at (4, 0, 5)
             Physics::SyncTransforms();
             b->transform().SetPosition({4, 0, 3});
             // B takes V to (4, 0, 5 + 3). Moving A as well exposes a record still tied to it,
             // which would turn up at z = 20 + 5 = 25.
             a->transform().SetPosition({0, 0, 20});
         },
         {4, 0, 8}, "V", {0, 0, 25}},
        {"taken out of its hierarchy, then moved as a root",
         [](Rig&) {
             GameObject* track = GameObject::Create("Track");
             track->transform().SetPosition({0, 0, 1});
             GameObject* v = Box("V", &track->transform(), {0, 0, 5});
             Physics::SyncTransforms();
             v->transform().SetParent(nullptr);  // stays at (0, 0, 6)
             Physics::SyncTransforms();
             v->transform().SetPosition({-3, 0, 6});
             track->transform().SetPosition({0, 0, 30});
         },
         {-3, 0, 6}, "V", {0, 0, 6}},
        {"a holder with a box moves from one segment to another, which then moves; the first moves too",
         [](Rig&) {
             GameObject* track = GameObject::Create("Track");
             GameObject* first = GameObject::Create("First", &track->transform());
             GameObject* second = GameObject::Create("Second", &track->transform());
             GameObject* holder = GameObject::Create("Holder", &first->transform());
             Box("V", &holder->transform(), {0, 0, 5});
             Physics::SyncTransforms();
             // Passing false keeps the local position, so V stays at z = 5 for now, but under
             // Second. That segment then takes it to 3, while a record still tied to First would
             // go to 25.
             holder->transform().SetParent(&second->transform(), false);
             Physics::SyncTransforms();
             second->transform().SetLocalPosition({0, 0, -2});
             first->transform().SetLocalPosition({0, 0, 20});
         },
         {0, 0, 3}, "V", {0, 0, 25}},
        {"a box turns up under a segment that has none, which then moves",
         [](Rig&) {
             GameObject* track = GameObject::Create("Track");
             GameObject* segment = GameObject::Create("Segment", &track->transform());
             GameObject* holder = GameObject::Create("Holder", &segment->transform());
             // Physics sees this hierarchy twice while it holds no box, so the segment is already
             // known as empty when V appears deeper down, under Holder. V starts at z = 1 + 5 = 6,
             // and the segment's next move has to reach it.
             Physics::SyncTransforms();
             segment->transform().SetLocalPosition({0, 0, 1});
             Physics::SyncTransforms();
             Box("V", &holder->transform(), {0, 0, 5});
             Physics::SyncTransforms();
             segment->transform().SetLocalPosition({-2, 0, 1});
         },
         {-2, 0, 6}, "V", {0, 0, 6}},
        {"a carrier below the root moves",
         [](Rig&) {
             GameObject* track = Carrier(GameObject::Create("Stage")->transform());
             Box("V", &GameObject::Create("Segment", &track->transform())->transform(), {0, 0, 5});
             Physics::SyncTransforms();
             track->transform().SetLocalPosition({0, 0, -3});
         },
         {0, 0, 2}, "V", {0, 0, 5}},
        {"the root above a carrier moves and turns",
         [](Rig&) {
             GameObject* stage = GameObject::Create("Stage");
             Box("V", &Carrier(stage->transform())->transform(), {0, 0, 5});
             Physics::SyncTransforms();
             stage->transform().SetPosition({1, 0, 0});
             // The turn swings V's offset of 5 onto +x and the stage adds its own 1, which makes x
             // = 6.
             stage->transform().SetLocalEulerAngles({0, 90, 0});
         },
         {6, 0, 0}, "V", {0, 0, 5}},
        {"a carrier turns, then moves",
         [](Rig&) {
             GameObject* track = Carrier(GameObject::Create("Stage")->transform());
             Box("V", &track->transform(), {0, 0, 5});
             Physics::SyncTransforms();
             track->transform().SetLocalEulerAngles({0, 90, 0});
             Physics::SyncTransforms();
             // The carrier's position is measured in its parent's space, so its own turn does not
             // bend this move: V goes from (5, 0, 0) to (5, 0, 2).
             track->transform().SetLocalPosition({0, 0, 2});
         },
         {5, 0, 2}, "V", {0, 0, 5}},
        {"a carrier's own box moves with it, under a root that moves",
         [](Rig&) {
             GameObject* stage = GameObject::Create("Stage");
             GameObject* track = Carrier(stage->transform());
             // The collider sits on the carrier itself, not below it, so it has to follow both
             // moves: 4 along z from the carrier and 2 along x from the stage.
             track->AddComponent<BoxCollider>();
             Physics::SyncTransforms();
             track->transform().SetLocalPosition({0, 0, 4});
             stage->transform().SetPosition({2, 0, 0});
         },
         {2, 0, 4}, "Track", {0, 0, 0}},
        {"a carrier stops being one, then moves",
         [](Rig&) {
             GameObject* track = Carrier(GameObject::Create("Stage")->transform());
             Box("V", &track->transform(), {0, 0, 5});
             Physics::SyncTransforms();
             // No sync between the two calls: physics learns of the lost carrier role and of the
             // move together, and V still has to arrive at 5 + 3 = 8.
             track->transform().SetCarrier(false);
             track->transform().SetLocalPosition({0, 0, 3});
         },
         {0, 0, 8}, "V", {0, 0, 5}},
        {"a box leaves a carrier for the root above it; the carrier moves on",
         [](Rig&) {
             GameObject* stage = GameObject::Create("Stage");
             GameObject* track = Carrier(stage->transform());
             GameObject* v = Box("V", &track->transform(), {0, 0, 5});
             Physics::SyncTransforms();
             // SetParent keeps the world place by default, so V stays at z = 5. If it were still
             // counted as carried, the carrier's move would take it to 25.
             v->transform().SetParent(&stage->transform());
             track->transform().SetLocalPosition({0, 0, 20});
         },
         {0, 0, 5}, "V", {0, 0, 25}},
        {"added after its root moved, before any sync",
         [](Rig&) {
             GameObject* track = GameObject::Create("Track");
             Box("Other", &track->transform(), {0, 0, 40});
             Physics::SyncTransforms();
             // This move is still pending when V is added. V's place already includes it, so
             // applying it once more would put V at 2 - 3 = -1, the spot probed for emptiness.
             track->transform().SetPosition({0, 0, -3});
             GameObject* v = GameObject::Create("V", &track->transform());
             v->transform().SetLocalPosition({0, 0, 5});  // at (0, 0, 2) from the start
             v->AddComponent<BoxCollider>();               // with no shape field set after it
         },
         {0, 0, 2}, "V", {0, 0, -1}},
        {"one of two boxes on an object leaves, the other still follows it",
         [](Rig&) {
             GameObject* track = GameObject::Create("Track");
             GameObject* v = Box("V", &track->transform(), {0, 0, 5});
             auto* second = v->AddComponent<BoxCollider>();
             second->SetCenter({3, 0, 0});
             Physics::SyncTransforms();
             // Switches off the first box, the one centred on V. The second, 3 to the side, has to
             // follow to (3, 0, 9), with nothing left at (0, 0, 9).
             v->GetComponent<BoxCollider>()->SetEnabled(false);
             v->transform().SetLocalPosition({0, 0, 9});
         },
         {3, 0, 9}, "V", {0, 0, 9}},
        {"a floor along the whole track shrinks to a short box and moves with the root",
         [](Rig&) {
             GameObject* track = GameObject::Create("Track");
             GameObject* floor = Box("Floor", &track->transform(), {0, 0, 50}, {6, 1, 100});
             Physics::SyncTransforms();
             // The floor shrinks from z 0..100 to 49..51, and the root then shifts it to 59..61.
             // With the old length it would still cover z = 20.
             floor->GetComponent<BoxCollider>()->SetSize({6, 1, 2});
             Physics::SyncTransforms();
             track->transform().SetPosition({0, 0, 10});
         },
         {0, 0, 60}, "Floor", {0, 0, 20}},
        {"a box grows into a floor along the track while a higher floor goes away",
         [](Rig&) {
             GameObject* track = GameObject::Create("Track");
             // Its top is at y = 1 and V's at 0.5, so the ray would name Old wherever both lie if
             // Old were still there. Once grown, V spans z 0 to 100: 95 is on it and 101 just past
             // its end.
             GameObject* old = Box("Old", &track->transform(), {0, 0.5f, 50}, {6, 1, 100});
             GameObject* v = Box("V", &track->transform(), {0, 0, 50});
             Physics::SyncTransforms();
             old->GetComponent<BoxCollider>()->SetEnabled(false);
             v->GetComponent<BoxCollider>()->SetSize({6, 1, 100});
         },
         {0, 0, 95}, "V", {0, 0, 101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.Step();
        c.act(rig);
        // Nothing steps or syncs after the last change in act, so the ray query itself has to take
        // in what is pending.
        EXPECT_EQ(Below(c.probe.x, c.probe.z), c.expect);
        EXPECT_EQ(Below(c.formerPlace.x, c.formerPlace.z), "");
        // A fixed step reads the same placement the query did.
        rig.Step();
        EXPECT_EQ(Below(c.probe.x, c.probe.z), c.expect);
    }
}

// A body in one moving hierarchy meets the volumes of another moving one: the pair test sees both
// where their roots have taken them.
TEST(HierarchyTest, ABodyOnAMovingRiderMeetsTheVolumesOfAMovingTrack) {
    Rig rig;
    GameObject* track = GameObject::Create("Track");
    for (int i = 0; i < 3; ++i) {
        GameObject* v = Box("V" + std::to_string(i), &track->transform(), {0, 0, 10.0f + 10.0f * static_cast<float>(i)});
        v->GetComponent<BoxCollider>()->SetIsTrigger(true);
        v->AddComponent<TriggerRecorder>()->log = &rig.log;
    }
    GameObject* rider = GameObject::Create("Rider");
    GameObject* body = Box("Body", &rider->transform(), {0, 0, 0}, {1, 1, 0.5f});
    body->GetComponent<BoxCollider>()->SetIsTrigger(true);
    body->AddComponent<Rigidbody>()->isKinematic = true;
    rig.Step();
    EXPECT_TRUE(rig.Take().empty());
    // Each step the track comes 0.25 closer and the rider goes 0.25 on: the gap closes by 0.5.
    std::vector<int> entersAt;
    // The last box's far face at 30.5 passes the body's rear face at -0.25 after 30.75 / 0.5 =
    // 61.5 steps, so 70 are enough to end every overlap.
    for (int step = 1; step <= 70; ++step) {
        track->transform().SetPosition(track->transform().position() + Vector3(0, 0, -0.25f));
        rider->transform().SetPosition(rider->transform().position() + Vector3(0, 0, 0.25f));
        rig.Step();
        for (const std::string& line : rig.Take()) {
            // Keeps lines that begin with V and tell of an enter; exits are drained by Take but
            // not counted.
            if (line.rfind("V", 0) == 0 && line.find(" enter ") != std::string::npos) entersAt.push_back(step);
        }
    }
    // V_i's near face at 9.5 + 10 i meets the body's far face (0.25) once the gap of 9.25 + 10 i closes.
    EXPECT_EQ(entersAt, (std::vector<int>{19, 39, 59}));
    EXPECT_EQ(rig.world.triggerPairCount(), 0);
}

// What a moving carrier takes along is not re-read: the track under a still parent moves every
// step, and re-reading all its volumes each time was most of a step's cost.
TEST(HierarchyTest, MovingACarrierLeavesWhatItCarriesUntouched) {
    Rig rig;
    GameObject* track = Carrier(GameObject::Create("Stage")->transform());
    GameObject* segment = GameObject::Create("Segment", &track->transform());
    for (int i = 0; i < 4; ++i) Box("V", &segment->transform(), {0, 0, 3.0f * static_cast<float>(i)});
    rig.Step();
    // The step has drained the list of changes from building the scene. Without an empty start,
    // the next check would say nothing about the carrier.
    ASSERT_TRUE(TransformChanges::empty());
    track->transform().SetLocalPosition({0, 0, -1});
    EXPECT_TRUE(TransformChanges::empty());
    // Moving something below it is still seen.
    segment->transform().SetLocalPosition({1, 0, 0});
    EXPECT_FALSE(TransformChanges::empty());
    // The last box sits at z = 9 under the segment, and the carrier's -1 brings it to 8, with x =
    // 1 from the segment. The hit shows that the carrier's move reaches queries although it was
    // never listed as a change.
    EXPECT_EQ(Below(1, 8), "V");
}
