/*
 * Checks that the challenges a world's ladder asks for can be counted on that world's track. The
 * registered "ladders" rule goes through the scene files and matches the ladder of a world slot
 * with the zones of the same world. Produced turns those zones into a set of attributes by
 * building their segment templates and looking at the components on them; CheckLadder then
 * compares the ladder with that set. Faults are logged where they are found, and their counts are
 * added up through CheckScene and CheckScenes into the rule's result.
 */
#include "challenges/ChallengeContentRules.h"

#include "challenges/Challenge.h"
#include "challenges/ChallengeLadder.h"
#include "challenges/ChallengeTrigger.h"
#include "challenges/ChallengeWorld.h"
#include "platform/app/ContentCheck.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/EnumTraits.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "pickups/Balloon.h"
#include "pickups/CoinCollectable.h"
#include "pickups/FloatingPickup.h"
#include "pickups/GroundPile.h"
#include "pickups/MusicNoteAttractor.h"
#include "pickups/SodaBoost.h"
#include "runner/Blocker.h"
#include "runner/WallCollider.h"
#include "track/BoostSpawner.h"
#include "track/CandySpawner.h"
#include "track/CoinSpawner.h"
#include "track/Zone.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <utility>

namespace {

using A = ChallengeAttribute;

// The runner counts these on any track: its distance, its score, its jumps and its slides.
constexpr std::array kRunnerCounts = {A::Distance, A::Score, A::Jump, A::DistanceSlide_NA};
constexpr std::string_view kPlatformLayer = "Platform";
// A floor whose top stands this high is raised ground (the road's own top is at 0).
constexpr float kRaisedTop = 0.05f;

// The top of a box volume in the frame of the instance's root (which sits at the origin).
float TopOf(const engine::GameObject& object, const engine::BoxCollider& box) {
    // A box can be turned or scaled by its parents, so its size alone does not tell where its top
    // is; the corners go through the full matrix.
    const engine::Matrix4 toRoot = object.transform().localToWorldMatrix();
    const engine::Vector3 half = box.size() * 0.5f;
    float top = -1e9f;
    // The three low bits of i pick the signs: i = 5 is binary 101 and gives +x, -y, +z. On an
    // unscaled, unturned object at the origin, a box centred at y 0.5 with height 1 has its upper
    // corners at 1.0, well over kRaisedTop.
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 corner = box.center() + engine::Vector3((i & 1) ? half.x : -half.x,
                                                                      (i & 2) ? half.y : -half.y,
                                                                      (i & 4) ? half.z : -half.z);
        top = std::max(top, engine::Vector3(toRoot * engine::Vector4(corner, 1.0f)).y);
    }
    return top;
}

// What one object of a built template counts when the runner meets it.
void CountedBy(const engine::GameObject& object, const std::set<A>& candyKinds, std::set<A>& out) {
    // The tests below are independent, so an object with several of these components adds an
    // attribute for each, and the set absorbs repeats.
    if (const auto* pickup = object.GetComponent<FloatingPickup>()) out.insert(pickup->Attribute());
    if (const auto* pile = object.GetComponent<GroundPile>()) out.insert(pile->Attribute());
    if (const auto* balloon = object.GetComponent<Balloon>()) {
        out.insert(balloon->isPartyBalloon ? A::PopPartyBalloon : A::CollectBalloon);
    }
    if (object.GetComponent<CoinCollectable>() || object.GetComponent<CoinSpawner>()) out.insert(A::CollectCoin);
    if (object.GetComponent<SodaBoost>() || object.GetComponent<BoostSpawner>()) out.insert(A::Boost);
    // A spawner stands for the whole pool, so every kind in candyKinds counts; an empty set adds
    // nothing.
    if (object.GetComponent<CandySpawner>()) out.insert(candyKinds.begin(), candyKinds.end());
    if (const auto* trigger = object.GetComponent<ChallengeTrigger>()) {
        // AttributeFor gives an optional: a trigger type without an attribute adds nothing.
        if (const auto attribute = ChallengeTrigger::AttributeFor(trigger->triggerType())) out.insert(*attribute);
    }
    if (const auto* blocker = object.GetComponent<Blocker>(); blocker && blocker->Type() == BlockerType::slide) {
        out.insert(A::SlideUnderObstacle);
    }
    if (object.GetComponent<WallCollider>()) out.insert(A::Bounce);
    // The note particles reach the runner's MusicNoteTrigger, pulled by the attractor.
    if (object.tag() == MusicNoteAttractor::kSystemTag) out.insert(A::CollectMusicNote);
    const int platform = engine::LayerMask::NameToLayer(kPlatformLayer);
    // A negative layer number can't match, so without a "Platform" layer no box counts as raised.
    // TopOf comes last, which limits the corner work to boxes on that layer. A floor with its top
    // at 0 fails the final test, one at 0.3 passes.
    if (const auto* box = object.GetComponent<engine::BoxCollider>();
        box && platform >= 0 && object.layer() == platform && TopOf(object, *box) > kRaisedTop) {
        out.insert(A::DistanceRaisedGround);
    }
}

// Builds the template under an inactive scratch object (nothing wakes) and reads every object.
void CountedByTemplate(const engine::Prefab& prefab, const std::set<A>& candyKinds, std::set<A>& out) {
    engine::GameObject* scratch = engine::GameObject::Create("ChallengeContentRules");
    scratch->SetActive(false);
    engine::InstantiateOptions options;
    options.parent = &scratch->transform();
    // A template that yields no root adds nothing, and the scratch object is still destroyed
    // below.
    if (const engine::InstantiateResult built = engine::InstantiateChecked(prefab, options); built.root) {
        std::vector<engine::Transform*> objects;
        // The flag includes inactive objects; it is needed because the whole instance hangs under
        // the inactive scratch object.
        built.root->GetComponentsInChildren(objects, true);
        for (const engine::Transform* t : objects) {
            // Authored inactive parts never meet the runner.
            bool active = true;
            for (const engine::Transform* up = t; up != nullptr && up != &scratch->transform(); up = up->parent()) {
                // Reads each object's own flag, since the state inherited from the scratch object
                // would make everything look inactive. The walk stops before the scratch object,
                // so one switched-off ancestor inside the template is enough to leave a part out.
                active = active && up->gameObject().activeSelf();
            }
            if (active) CountedBy(t->gameObject(), candyKinds, out);
        }
    }
    // Takes the built instance with it at once, so templates do not pile up while many are read.
    engine::Object::DestroyImmediate(scratch);
}

std::string Named(A attribute) { return std::string(engine::EnumName(attribute)); }

// Gives null when the key is absent or not a string; Produced skips null zones.
std::shared_ptr<Zone> LoadZone(const nlohmann::json& world, const char* key) {
    const auto it = world.find(key);
    if (it == world.end() || !it->is_string()) return nullptr;
    return engine::Resources::Load<Zone>(it->get<std::string>());
}

// The first component of `type` anywhere in a scene file's tree.
const nlohmann::json* FindComponent(const nlohmann::json& nodes, std::string_view type) {
    // Searches depth first: a node's own components come before its children's, and the first
    // match wins. The result points into the tree passed in, so the caller must keep that tree
    // alive while using it.
    if (!nodes.is_array()) return nullptr;
    for (const auto& node : nodes) {
        if (const auto list = node.find("components"); list != node.end() && list->is_array()) {
            for (const auto& component : *list) {
                if (component.value("type", "") == type) return &component;
            }
        }
        if (const auto kids = node.find("children"); kids != node.end()) {
            if (const nlohmann::json* found = FindComponent(*kids, type)) return found;
        }
    }
    return nullptr;
}

int CheckScene(const nlohmann::json& scene) {
    // This copy owns the nodes that the component pointers below refer to, so it has to outlive
    // them.
    const nlohmann::json roots = scene.value("roots", nlohmann::json::array());
    const nlohmann::json* challenges = FindComponent(roots, "ChallengeManager");
    const nlohmann::json* track = FindComponent(roots, "SegmentManager");
    // Scenes without both managers, such as one with no track, have nothing to compare and count
    // no faults.
    if (challenges == nullptr || track == nullptr) return 0;
    ChallengeContentRules::Templates candy;
    if (const nlohmann::json* pool = FindComponent(roots, "InstancePool")) {
        for (const auto& name : pool->value("candyTemplates", nlohmann::json::array())) {
            // A template that loads as null may stay in the list, as Produced tests each one.
            if (name.is_string()) candy.push_back(engine::Resources::Load<engine::Prefab>(name.get<std::string>()));
        }
    }
    const nlohmann::json worlds = track->value("worldZones", nlohmann::json::array());
    int faults = 0;
    for (const char* slot : {"glimmertonWorld", "burrowbyParkWorld"}) {
        // A missing slot becomes an empty object, which leads to empty names below rather than an
        // exception.
        const nlohmann::json world = challenges->value(slot, nlohmann::json::object());
        const std::string ladderName = world.value("ladder", "");
        const std::string worldName = world.value("world", "");
        ChallengeWorld index = ChallengeWorld::Glimmerton;
        const bool known = engine::EnumFromName(worldName, index);
        // An empty name is not looked up at all.
        const auto ladder = ladderName.empty() ? nullptr : engine::Resources::Load<ChallengeLadder>(ladderName);
        // A missing ladder or world record is the ladder loader's and the track rules' to report.
        if (!known || !ladder || static_cast<std::size_t>(index) >= worlds.size()) continue;
        // The enum's value is the position in worldZones, so the scene's list must keep the order
        // of ChallengeWorld. The bounds test above has to come before this access.
        const nlohmann::json& record = worlds[static_cast<std::size_t>(index)];
        WorldZone zones;
        for (const auto& z : record.value("zones", nlohmann::json::array())) {
            if (z.is_string()) zones.zones.push_back(engine::Resources::Load<Zone>(z.get<std::string>()));
        }
        zones.boostTransitionZone = LoadZone(record, "boostTransitionZone");
        faults += ChallengeContentRules::CheckLadder(*ladder, "data/" + ladderName + ".json", worldName,
                                                     ChallengeContentRules::Produced(zones, candy));
    }
    return faults;
}

}  // namespace

namespace ChallengeContentRules {

// Works in two passes, because a candy spawner in a segment can only be resolved once the kinds of
// the pool are known. The first pass reads the candy templates with an empty kind set, so a
// spawner inside a candy would add nothing.
std::set<ChallengeAttribute> Produced(const WorldZone& world, const Templates& candyTemplates) {
    std::set<A> candyKinds;
    for (const auto& prefab : candyTemplates) {
        if (prefab) CountedByTemplate(*prefab, {}, candyKinds);
    }
    // Starting from the runner's own counts means that a world without zones still supports
    // distance, score, jump and slide challenges.
    std::set<A> out(kRunnerCounts.begin(), kRunnerCounts.end());
    std::vector<const Zone*> zones;
    for (const auto& zone : world.zones) zones.push_back(zone.get());
    // The boost's landing segments are part of a run too; the tutorial is not (it counts nothing).
    zones.push_back(world.boostTransitionZone.get());
    // Zones can share segment templates; remembering the prefab's address means a shared one is
    // built only once.
    std::set<const engine::Prefab*> seen;
    for (const Zone* zone : zones) {
        if (zone == nullptr) continue;
        for (const auto* list : {&zone->PrimarySegmentTemplates(), &zone->SecondarySegmentTemplates()}) {
            for (const auto& prefab : *list) {
                if (prefab && seen.insert(prefab.get()).second) CountedByTemplate(*prefab, candyKinds, out);
            }
        }
    }
    return out;
}

// Returns how many challenges failed. One fault does not stop the check, so a single run lists
// them all; the same attribute missing in two groups counts as two faults.
int CheckLadder(const ChallengeLadder& ladder, std::string_view file, std::string_view worldName,
                const std::set<ChallengeAttribute>& produced) {
    int faults = 0;
    for (std::size_t g = 0; g < ladder.groups.size(); ++g) {
        const ChallengeRankGroup& group = ladder.groups[g];
        const std::array<std::pair<const char*, const Challenge*>, 3> slots = {
            std::pair{"challenge1", group.challenge1.get()}, std::pair{"challenge2", group.challenge2.get()},
            std::pair{"challenge3", group.challenge3.get()}};
        for (const auto& [slot, challenge] : slots) {
            // Empty slots and placeholders ask for nothing, so they are passed over before the set
            // is consulted.
            if (challenge == nullptr || challenge->Attribute() == A::ComingSoon) continue;
            if (produced.contains(challenge->Attribute())) continue;
            engine::Log::Error("{}: groups[{}].{} (\"{}\") asks for {}, which nothing in {}'s zones counts [rule: a "
                               "ladder asks for what its world offers]; place a piece that counts it in one of the "
                               "world's segment templates, or ask for another attribute",
                               file, g, slot, challenge->ChallengeDescription(), Named(challenge->Attribute()),
                               worldName);
            ++faults;
        }
    }
    return faults;
}

int CheckScenes() {
    int faults = 0;
    const std::filesystem::path folder = engine::Resources::Root() / "scenes";
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a folder that can't be opened gives an empty listing instead of an
    // exception, and the result is 0 faults.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the log in the same order from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const auto text = engine::ReadTextFile(path);
        const auto json = text ? engine::ParseJson(*text, path.filename().string()) : std::nullopt;
        // A file that can't be read or parsed is skipped and adds nothing to this count.
        if (json) faults += CheckScene(*json);
    }
    return faults;
}

}  // namespace ChallengeContentRules

// The static flag makes later calls return early, so the rule is added once and its faults are not
// counted twice.
void RegisterChallengeContentRules() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::AddContentRule("ladders", [] { return ChallengeContentRules::CheckScenes(); });
}
