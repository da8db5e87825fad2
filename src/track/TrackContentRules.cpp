/*
 * Holds scenes, zones, segment templates and project settings to the rules the track relies on;
 * the checks log what breaks a rule and return a count of faults, which their callers add up.
 * CheckScenes reads the scene files, gathers the scenery names of their InstancePools, then takes
 * the worlds of each SegmentManager through CheckWorld. That one fans out to zones, scenery lists
 * and templates and ends with the passability proof. The checks work on scene JSON and loaded
 * prefab trees, not on live objects. RegisterTrackContentRules hands CheckAll to the engine's
 * content check.
 */
#include "track/TrackContentRules.h"

#include "game_flow/GameConstants.h"
#include "platform/app/ContentCheck.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/Layers.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/detail/PrefabNode.h"
#include "pickups/Collectable.h"
#include "track/CandySpawner.h"
#include "track/CoinSpawner.h"
#include "track/DanceFloorNPC.h"
#include "track/InstancePool.h"
#include "track/NPCCharacterSpawn.h"
#include "track/RunnerModel.h"
#include "track/Segment.h"
#include "track/SegmentGeometry.h"
#include "track/SegmentManager.h"
#include "track/TrackPassability.h"
#include "track/Zone.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>

namespace TrackContentRules {

namespace {

// CheckTagsAndLayers looks up just these two lists, so a tag or layer the game starts to use has
// to be added here, or its absence goes unreported.
constexpr const char* kGameTags[] = {"Player", "DanceFloorEnter", "MusicNoteSystem", "GameManager", "PlayerManager",
                                     "ChallengeManager"};
constexpr const char* kGameLayers[] = {"Platform", "Obstacle", "Runner", "Pickup", "Boost"};

// This path and the prefab one below are put together from the asset's name for the messages;
// nothing looks them up on disk.
std::string ZoneFile(const Zone& zone) { return "data/" + zone.name() + ".json"; }
std::string PrefabFile(const engine::Prefab& prefab) { return "prefabs/" + prefab.assetName() + ".json"; }

// Looks at the root's components alone, so a Segment on a child does not count. The result points
// into the prefab's own tree and is good only while that prefab lives.
const engine::detail::ComponentEntry* SegmentEntry(const engine::Prefab& prefab) {
    for (const auto& entry : prefab.root()->components) {
        if (entry.typeName == Segment::StaticTypeName()) return &entry;
    }
    return nullptr;
}

// Compares by name(), which is also what SceneryNames collects. The messages quote assetName()
// where they tell what to write in the scene, so the two must not be mixed up here.
bool KnownScenery(const engine::Prefab& piece, const std::vector<std::string>& pool) {
    return std::find(pool.begin(), pool.end(), piece.name()) != pool.end();
}

// Climbs the chain of base types, so a component derived from Collectable counts however many
// steps lie between. A name for which Find returns null ends the loop at once and counts as no
// pickup.
bool IsPickup(const std::string& typeName) {
    for (const engine::TypeInfo* t = engine::TypeRegistry::Instance().Find(typeName); t; t = t->base()) {
        if (t->name() == Collectable::StaticTypeName()) return true;
    }
    return false;
}

// The first object in `node`'s tree that holds a pickup, or null.
const engine::detail::PrefabNode* FindPickup(const engine::detail::PrefabNode& node) {
    // The node's own components come before its children, so the object named in the message is
    // the topmost holder on its branch.
    for (const auto& entry : node.components) {
        if (IsPickup(entry.typeName)) return &node;
    }
    for (const auto& child : node.children) {
        if (const engine::detail::PrefabNode* found = FindPickup(child)) return found;
    }
    return nullptr;
}

// `owner` is the file blamed in the messages and `field` the list's name in it. One piece can cost
// two faults, for holding a pickup and for being unknown to the pool, while a missing one costs
// one.
int CheckSceneryList(const Zone::Templates& list, const std::string& owner, const char* field,
                     const std::vector<std::string>& pool) {
    int faults = 0;
    for (const auto& piece : list) {
        // NOTE: a segment hands back its pickups without walking its scenery, so a pickup in a piece
        // would never go back to its pool.
        const engine::detail::PrefabNode* pickup = piece && piece->root() ? FindPickup(*piece->root()) : nullptr;
        if (pickup) {
            engine::Log::Error("{}: {} uses scenery '{}' whose object '{}' holds a pickup [rule: scenery is "
                               "dressing only]; lay the pickup with a spawner on the segment instead",
                               owner, field, piece->name(), pickup->name);
            ++faults;
        }
        if (!piece) {
            engine::Log::Error("{}: {} names a scenery template that does not exist [rule: scenery known to the "
                               "pool]; fix the name or add the prefab",
                               owner, field);
            ++faults;
        } else if (!KnownScenery(*piece, pool)) {
            engine::Log::Error("{}: {} uses scenery '{}' that the InstancePool does not know [rule: scenery known "
                               "to the pool]; add \"{}\" to the InstancePool's sceneryTemplates in the scene",
                               owner, field, piece->name(), piece->assetName());
            ++faults;
        }
    }
    return faults;
}

// A segment's own scenery: an override the pool knows, or a zone that offers scenery at every rank.
int CheckSegmentScenery(const engine::Prefab& prefab, const Zone& zone, const std::vector<std::string>& pool) {
    const engine::detail::ComponentEntry* entry = SegmentEntry(prefab);
    // A segment that names no sceneryRoot passes here, whatever its override or its zone offers.
    if (entry == nullptr || !entry->fields.contains("sceneryRoot")) return 0;
    int faults = 0;
    Zone::Templates overrides;
    if (const auto it = entry->fields.find("sceneryTemplatesOverride"); it != entry->fields.end() && it->is_array()) {
        for (const auto& name : *it) {
            // An entry that is not a string is kept as null instead of being dropped, so
            // CheckSceneryList reports it and the override still counts as non-empty.
            overrides.push_back(name.is_string() ? engine::Resources::Load<engine::Prefab>(name.get<std::string>())
                                                 : nullptr);
        }
    }
    // A non-empty override stands in for both zone lists, so those are not looked at and may be
    // empty.
    if (!overrides.empty()) return CheckSceneryList(overrides, PrefabFile(prefab), "sceneryTemplatesOverride", pool);
    // Both lists are required: a zone with scenery in the first and none in the second costs one
    // fault, with neither two.
    for (const auto& [list, field] : {std::pair{&zone.SceneryTemplates(), "sceneryTemplates"},
                                      std::pair{&zone.SecondarySceneryTemplates(), "secondarySceneryTemplates"}}) {
        if (list->empty()) {
            engine::Log::Error("{}: segment '{}' has a sceneryRoot but the zone's {} is empty [rule: scenery for "
                               "every anchor]; add scenery to the zone or sceneryTemplatesOverride to the segment",
                               ZoneFile(zone), prefab.assetName(), field);
            ++faults;
        }
    }
    return faults;
}

int CheckTemplateList(const Zone& zone, const Zone::Templates& list, const char* field) {
    int faults = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]) continue;
        engine::Log::Error("{}: {}[{}] names a segment template that does not exist [rule: zone templates]; fix the "
                           "name or add the prefab",
                           ZoneFile(zone), field, i);
        ++faults;
    }
    return faults;
}

// `last` marks the final zone of a world, `mustEnd` one that has to give way to another.
// CheckWorld passes opposite values for the zones in a world's list, false and true for the
// tutorial zone, and false twice for the landing zone, which neither rule binds.
int CheckZone(const Zone& zone, bool last, bool mustEnd) {
    int faults = CheckTemplateList(zone, zone.PrimarySegmentTemplates(), "primarySegmentTemplates") +
                 CheckTemplateList(zone, zone.SecondarySegmentTemplates(), "secondarySegmentTemplates");
    const auto& primaries = zone.PrimarySegmentTemplates();
    // At random, one template that exists is enough; null entries were already counted above. In
    // order, each slot needs an entry: a segmentCount of 5 with 3 primaries is a fault here, while
    // 3 with 5 passes and leaves the two spare ones to CheckReach. A negative count is raised to 0
    // first, since the cast to size_t would turn it into a huge number.
    if (zone.RandomizeSegments()) {
        if (std::none_of(primaries.begin(), primaries.end(), [](const auto& p) { return p != nullptr; })) {
            engine::Log::Error("{}: a randomised zone without a primary template [rule: randomised zones have a "
                               "primary]; add at least one entry to primarySegmentTemplates",
                               ZoneFile(zone));
            ++faults;
        }
    } else if (static_cast<std::size_t>(std::max(zone.SegmentCount(), 0)) > primaries.size()) {
        engine::Log::Error("{}: an ordered zone of {} segments lists only {} primary templates [rule: ordered zones "
                           "fill their slots]; add templates or lower segmentCount",
                           ZoneFile(zone), zone.SegmentCount(), primaries.size());
        ++faults;
    }
    if (last && !zone.RandomizeSegments()) {
        engine::Log::Error("{}: the last zone of a world is played past its segmentCount, so it must draw at random "
                           "[rule: last zone randomised]; set randomizeSegments to true",
                           ZoneFile(zone));
        ++faults;
    }
    if (mustEnd && zone.SegmentCount() <= 0) {
        engine::Log::Error("{}: segmentCount {} never ends the zone, so the zones after it are never played [rule: "
                           "zones end]; give it a positive segmentCount or make it the last zone",
                           ZoneFile(zone), zone.SegmentCount());
        ++faults;
    }
    if (zone.ProbabilityOfSecondary() > 0.0f && zone.SecondarySegmentTemplates().empty()) {
        engine::Log::Error("{}: probabilityOfSecondary is {} but there are no secondary templates [rule: "
                           "secondaries]; add secondarySegmentTemplates or set the probability to 0",
                           ZoneFile(zone), zone.ProbabilityOfSecondary());
        ++faults;
    }
    return faults;
}

// Resolves the names listed in the scene to the loaded prefabs' name(), the form KnownScenery
// compares. Entries that are not strings or give no prefab are left out, so a piece meant by one
// of them counts as unknown to the pool.
std::vector<std::string> SceneryNames(const nlohmann::json& pool) {
    std::vector<std::string> names;
    const auto it = pool.find("sceneryTemplates");
    if (it == pool.end() || !it->is_array()) return names;
    for (const auto& n : *it) {
        if (!n.is_string()) continue;
        if (auto piece = engine::Resources::Load<engine::Prefab>(n.get<std::string>())) names.push_back(piece->name());
    }
    return names;
}

// A missing zone is left empty; CheckWorld reports it.
std::shared_ptr<Zone> LoadZone(const nlohmann::json& world, const char* key) {
    const auto it = world.find(key);
    if (it == world.end() || !it->is_string()) return nullptr;
    return engine::Resources::Load<Zone>(it->get<std::string>());
}

// Templates a zone lists that no draw ever takes: an ordered zone plays its first segmentCount
// primaries and never a secondary; the landing zone is only drawn from by its primaries.
int CheckReach(const Zone& zone, bool landing) {
    int faults = 0;
    const auto& primaries = zone.PrimarySegmentTemplates();
    // The landing zone is let off this rule, since its primaries are not held to segmentCount.
    if (!landing && !zone.RandomizeSegments()) {
        const std::size_t played = static_cast<std::size_t>(std::max(zone.SegmentCount(), 0));
        // With a segmentCount of 3 and five primaries, entries 3 and 4 are reported, one fault
        // each. With fewer primaries than slots the loop does not run; CheckZone covers that case.
        for (std::size_t i = played; i < primaries.size(); ++i) {
            engine::Log::Error("{}: primarySegmentTemplates[{}] is never played: the zone is ordered and plays only "
                               "its first {} [rule: every template reachable]; raise segmentCount, set "
                               "randomizeSegments or remove the entry",
                               ZoneFile(zone), i, played);
            ++faults;
        }
    }
    // Secondaries cost one fault for the whole list, not one per entry. `landing` decides the
    // wording first, so a landing zone gets its own reason even when it is also ordered.
    if ((landing || !zone.RandomizeSegments()) && !zone.SecondarySegmentTemplates().empty()) {
        engine::Log::Error("{}: secondarySegmentTemplates are never drawn: {} [rule: every template reachable]; "
                           "remove them or make the zone a randomised one",
                           ZoneFile(zone),
                           landing ? "landing segments come from the primaries only" : "the zone is ordered");
        ++faults;
    }
    return faults;
}

}  // namespace

// Appends to `out` a copy of each component object whose type equals `type`, a node's own before
// those of its children, so the results do not depend on the parsed scene staying alive. The
// comparison is exact and knows nothing of base types. Component entries must be JSON objects, and
// a "type" they carry must be a string, because value() throws otherwise. A list that is not an
// array is ignored.
void FindComponents(const nlohmann::json& nodeList, std::string_view type, std::vector<nlohmann::json>& out) {
    if (!nodeList.is_array()) return;
    for (const auto& n : nodeList) {
        if (const auto c = n.find("components"); c != n.end() && c->is_array()) {
            for (const auto& component : *c) {
                if (component.value("type", "") == type) out.push_back(component);
            }
        }
        if (const auto kids = n.find("children"); kids != n.end()) FindComponents(*kids, type, out);
    }
}

// Pairs the parsed JSON with a label such as "scenes/CycleTest.json"; CheckGameScene finds its
// scene by that exact text, so the two must be changed together.
std::vector<std::pair<std::string, nlohmann::json>> ReadScenes() {
    std::vector<std::pair<std::string, nlohmann::json>> scenes;
    const std::filesystem::path folder = engine::Resources::Root() / "scenes";
    std::error_code ec;
    // Given `ec`, the iterator's constructor turns a missing folder into an empty range instead of
    // throwing, and the caller then gets an empty list.
    for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
        if (file.path().extension() != ".json") continue;
        const auto text = engine::ReadTextFile(file.path());
        auto json = text ? engine::ParseJson(*text, file.path().filename().string()) : std::nullopt;
        // A scene that is not an object is the scene check's fault to report; nothing to read here.
        if (json && json->is_object()) scenes.emplace_back("scenes/" + file.path().filename().string(), std::move(*json));
    }
    // Directory iteration has no specified order; sorting by label makes the messages come in the
    // same order from run to run.
    std::sort(scenes.begin(), scenes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return scenes;
}

namespace {

// The first scene of the build list is the game scene: it must exist and carry the track.
int CheckGameScene(const std::vector<std::pair<std::string, nlohmann::json>>& scenes) {
    // Each early return stands for one fault, since the later steps need what was just found
    // missing.
    const std::vector<std::string> build = engine::SceneManager::BuildScenes();
    if (build.empty()) {
        engine::Log::Error("scenes/BuildSettings.json lists no scene, so there is no game scene and no track to "
                           "check [rule: game scene]; list the game scene first: {{\"scenes\": [\"CycleTest\", ...]}}");
        return 1;
    }
    // The build list holds bare scene names, so the first one is brought into the label form of
    // ReadScenes: "CycleTest" becomes "scenes/CycleTest.json".
    const std::string file = "scenes/" + build.front() + ".json";
    // A file that exists but did not parse to an object is also not found here, because ReadScenes
    // leaves it out.
    const auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.first == file; });
    if (it == scenes.end()) {
        engine::Log::Error("{}: the game scene (first in scenes/BuildSettings.json) is missing or unreadable, so "
                           "there is no track to check [rule: game scene]; add the scene or fix the build list",
                           file);
        return 1;
    }
    std::vector<nlohmann::json> managers;
    FindComponents(it->second.value("roots", nlohmann::json::array()), "SegmentManager", managers);
    if (managers.empty()) {
        engine::Log::Error("{}: the game scene has no SegmentManager, so there is no track to check [rule: game "
                           "scene]; add the Track object with its SegmentManager and worldZones",
                           file);
        return 1;
    }
    int faults = 0;
    for (const auto& manager : managers) {
        // An absent key, a value that is not a string and an empty string count alike as unset.
        // Whether the name leads to an object is not looked into.
        const auto parent = manager.find("segmentParent");
        if (parent == manager.end() || !parent->is_string() || parent->get<std::string>().empty()) {
            engine::Log::Error("{}: the SegmentManager has no segmentParent, so the track has nothing to move [rule: "
                               "game scene]; set segmentParent to the track's moving child (\"Track/Segments\")",
                               file);
            ++faults;
        }
    }
    return faults;
}

}  // namespace

// Components of the given types in `node`'s tree.
int CountComponents(const engine::detail::PrefabNode& node, std::initializer_list<std::string_view> types) {
    // Matches the exact type names, unlike IsPickup, so a type derived from a listed one is not
    // counted. A node with two matching components counts twice.
    int count = 0;
    for (const auto& entry : node.components) {
        count += std::find(types.begin(), types.end(), entry.typeName) != types.end() ? 1 : 0;
    }
    for (const auto& child : node.children) count += CountComponents(child, types);
    return count;
}

// What the pools build ahead for a segment bounds what a template may hold, or a run clones.
int CheckPooledContents(const engine::Prefab& prefab) {
    struct Limit {
        // An initializer_list does not own its elements. The arrays behind the braces below live
        // as long as `limits` because it is initialised in place; a Limit filled by assignment
        // from a temporary list would be left pointing at a dead array.
        std::initializer_list<std::string_view> types;
        int most;
        const char* what;
        const char* fix;
    };
    // A figure per bystander or driver spot and per dance floor (its two dancers are two different
    // characters, so a floor holds at most one of any).
    const Limit limits[] = {
        {{NPCCharacterSpawn::StaticTypeName(), DanceFloorNPC::StaticTypeName()}, SegmentManager::kFigureSpotsPerSegment,
         "figure spots", "remove a bystander, driver or dance floor, or raise SegmentManager::kFigureSpotsPerSegment"},
        {{CoinSpawner::StaticTypeName()}, InstancePool::kCoinSpotsPerSegment, "coin spawners",
         "remove one, or raise InstancePool::kCoinSpotsPerSegment"},
        {{CandySpawner::StaticTypeName()}, InstancePool::kCandySpotsPerSegment, "candy spawners",
         "remove one, or raise InstancePool::kCandySpotsPerSegment"},
    };
    int faults = 0;
    for (const Limit& limit : limits) {
        const int count = CountComponents(*prefab.root(), limit.types);
        // Reaching the limit passes, exceeding it by one is a fault. Types listed together share
        // one limit, so bystander spots and dance floors are added up before the comparison.
        if (count <= limit.most) continue;
        engine::Log::Error("{}: {} {} where a segment holds at most {} [rule: pooled contents]; {}", PrefabFile(prefab),
                           count, limit.what, limit.most, limit.fix);
        ++faults;
    }
    return faults;
}

// A boost's coin trails, laid one to a segment, are held to the coins the stock is sized for.
int CheckCoinTrails(const nlohmann::json& manager, const std::string& file) {
    int faults = 0;
    // A manager without boostCoinTemplates yields an empty list and so no fault.
    for (const auto& name : manager.value("boostCoinTemplates", nlohmann::json::array())) {
        if (!name.is_string()) continue;  // a malformed entry is the scene load's error
        const auto trail = engine::Resources::Load<engine::Prefab>(name.get<std::string>());
        if (!trail || !trail->root()) continue;  // so is a missing template
        const int coins = CountComponents(*trail->root(), {CoinSpawner::StaticTypeName()});
        // A trail has a limit of its own, apart from kCoinSpotsPerSegment: CheckPooledContents
        // counts the spawners laid in the segment template, this one those in the trail's tree.
        if (coins > InstancePool::kCoinSpotsPerTrail) {
            engine::Log::Error("{}: boost coin trail '{}' has {} coin spawners where a trail holds at most {} [rule: "
                               "pooled contents]; remove one, or raise InstancePool::kCoinSpotsPerTrail",
                               file, trail->assetName(), coins, InstancePool::kCoinSpotsPerTrail);
            ++faults;
        }
    }
    return faults;
}

int CheckSegmentTemplate(const engine::Prefab& prefab) {
    int faults = CheckPooledContents(prefab);
    // A missing Segment does not end the check, so the row problems below are reported in the same
    // run.
    if (SegmentEntry(prefab) == nullptr) {
        engine::Log::Error("{}: a segment template without a Segment at its root [rule: segments carry a Segment]; "
                           "add {{\"type\": \"Segment\"}} to the root's components",
                           PrefabFile(prefab));
        ++faults;
    }
    std::vector<std::string> problems;
    // Called for the problems it writes out; its result is not used. Each entry becomes one
    // message and one fault.
    SegmentGeometry::FromTemplate(prefab, &problems);
    for (const std::string& problem : problems) {
        engine::Log::Error("{}: {} [rule: passable rows]; add a BoxCollider with isTrigger to it", PrefabFile(prefab),
                           problem);
        ++faults;
    }
    return faults;
}

int CheckPassability(const WorldZone& world, std::string_view where) {
    std::string why;
    // `why` is filled for the message when no body comes back. Without the body there is nothing
    // to run the proof with, so that counts as one fault for the world and the tracks stay
    // unproven.
    const std::optional<RunnerModel::Body> body = RunnerModel::BodyOfGameScene(why);
    if (!body) {
        engine::Log::Error("{}: the passability proof needs the runner's collider, but {} [rule: passable rows]; give "
                           "the game scene's InGameCharacter object its BoxCollider",
                           where, why);
        return 1;
    }
    // The model takes the game's boost height and the engine's fixed time step besides the
    // collider, so the verdict depends on those settings too, not on the track alone. A change to
    // one of them calls for a new run.
    const RunnerModel model(*body, GameConstants::Instance().BoostFlyHeight(), engine::Time::fixedDeltaTime());
    return TrackPassability(model).Check(world);
}

int CheckWorld(const WorldZone& world, std::string_view where, const std::vector<std::string>& poolScenery) {
    int faults = 0;
    // Ends here with a single fault; the tutorial and landing zones of such a world are not looked
    // at.
    if (world.zones.empty()) {
        engine::Log::Error("{}: a world without zones [rule: world zones]; list its zones in worldZones", where);
        return 1;
    }
    std::vector<const Zone*> all;
    for (std::size_t i = 0; i < world.zones.size(); ++i) {
        const Zone* zone = world.zones[i].get();
        if (!zone) {
            engine::Log::Error("{}: zones[{}] is missing [rule: world zones]; name a zone asset of data/", where, i);
            ++faults;
            continue;
        }
        // Goes by position in the list, null entries included: with three entries and the third
        // missing, the second is still checked as a zone that must end, not as the last one.
        const bool last = i + 1 == world.zones.size();
        faults += CheckZone(*zone, last, !last) + CheckReach(*zone, false);
        all.push_back(zone);
    }
    if (const Zone* tutorial = world.tutorialZone.get()) {
        // Must end, but is not the last zone, so an ordered tutorial is allowed.
        faults += CheckZone(*tutorial, false, true) + CheckReach(*tutorial, false);
        all.push_back(tutorial);
    } else {
        engine::Log::Error("{}: no tutorialZone [rule: world zones]; name the tutorial zone of this world", where);
        ++faults;
    }
    if (const Zone* landing = world.boostTransitionZone.get()) {
        // Neither last nor bound to end. The true makes CheckReach skip the segmentCount rule for
        // primaries and report secondaries even if the zone is randomised.
        faults += CheckZone(*landing, false, false) + CheckReach(*landing, true);
        all.push_back(landing);
    } else {
        engine::Log::Error("{}: no boostTransitionZone [rule: world zones]; name the zone of boost landing segments",
                           where);
        ++faults;
    }
    // Holds the templates already checked, told apart by their Prefab pointer, so one shared by
    // several zones has its contents and rows reported once.
    std::set<const engine::Prefab*> checked;
    for (const Zone* zone : all) {
        faults += CheckSceneryList(zone->SceneryTemplates(), ZoneFile(*zone), "sceneryTemplates", poolScenery) +
                  CheckSceneryList(zone->SecondarySceneryTemplates(), ZoneFile(*zone), "secondarySceneryTemplates",
                                   poolScenery);
        for (const auto* list : {&zone->PrimarySegmentTemplates(), &zone->SecondarySegmentTemplates()}) {
            for (const auto& prefab : *list) {
                if (!prefab) continue;
                // Runs again for each list that names the template, because its outcome depends on
                // that zone's scenery lists; CheckSegmentTemplate depends on the prefab alone and
                // needs one run.
                faults += CheckSegmentScenery(*prefab, *zone, poolScenery);
                if (checked.insert(prefab.get()).second) faults += CheckSegmentTemplate(*prefab);
            }
        }
    }
    // Faults found above do not hold the proof back, so it gets the world as loaded, null entries
    // included.
    return faults + CheckPassability(world, where);
}

int CheckBoostSegmentCount() {
    const int32_t count = GameConstants::Instance().BoostSegmentCount();
    // A count equal to kLiveSegments passes.
    if (count >= SegmentManager::kLiveSegments) return 0;
    engine::Log::Error("data/GameConstants.json: boostSegmentCount {} is below the {} live segments, so a boost "
                       "never lands [rule: boost section length]; set it to {} or more",
                       count, SegmentManager::kLiveSegments, SegmentManager::kLiveSegments);
    return 1;
}

int CheckTagsAndLayers() {
    int faults = 0;
    for (const char* tag : kGameTags) {
        if (engine::Tags::IsDefined(tag)) continue;
        engine::Log::Error("ProjectSettings.json: the game looks for tag \"{}\" but it is not defined [rule: named "
                           "tags]; add it to \"tags\"",
                           tag);
        ++faults;
    }
    for (const char* layer : kGameLayers) {
        // A negative index means that no layer has the name. 0 is a valid layer, so the test must
        // not treat it as missing.
        if (engine::LayerMask::NameToLayer(layer) >= 0) continue;
        engine::Log::Error("ProjectSettings.json: the game uses layer \"{}\" but no layer has that name [rule: named "
                           "layers]; name a free layer \"{}\" in \"layers\"",
                           layer, layer);
        ++faults;
    }
    return faults;
}

int CheckScenes() {
    int faults = 0;
    const auto scenes = ReadScenes();
    // The pool outlives scene loads, so any scene's pool may dress any scene's track.
    std::vector<std::string> poolScenery;
    for (const auto& [file, json] : scenes) {
        std::vector<nlohmann::json> pools;
        FindComponents(json.value("roots", nlohmann::json::array()), "InstancePool", pools);
        for (const auto& pool : pools) {
            for (std::string& n : SceneryNames(pool)) poolScenery.push_back(std::move(n));
        }
    }
    faults += CheckGameScene(scenes);
    // A second pass, because CheckWorld needs the names from the pools of all scenes. Done in one
    // pass, a world in an early file would be faulted for scenery that only a later file's pool
    // lists.
    for (const auto& [file, json] : scenes) {
        std::vector<nlohmann::json> managers;
        FindComponents(json.value("roots", nlohmann::json::array()), "SegmentManager", managers);
        for (const auto& manager : managers) {
            faults += CheckCoinTrails(manager, file);
            const auto worlds = manager.value("worldZones", nlohmann::json::array());
            // An absent worldZones reads as an empty array and is reported as 0 worlds. With one
            // world the fault is counted and that world is still checked below.
            if (worlds.size() < 2) {
                engine::Log::Error("{}: SegmentManager lists {} worlds in worldZones [rule: world zones]; give one "
                                   "record to Glimmerton and one to BurrowbyPark",
                                   file, worlds.size());
                ++faults;
            }
            for (std::size_t i = 0; i < worlds.size(); ++i) {
                // Leads the messages about this world, for example "scenes/CycleTest.json
                // SegmentManager worldZones[0]"; the index counts from 0.
                const std::string where = fmt::format("{} SegmentManager worldZones[{}]", file, i);
                WorldZone world;
                for (const auto& z : worlds[i].value("zones", nlohmann::json::array())) {
                    // An entry that is not a string still takes its place as null, so the indexes
                    // in CheckWorld's messages match the JSON and the last zone is judged by its
                    // true position.
                    world.zones.push_back(z.is_string() ? engine::Resources::Load<Zone>(z.get<std::string>()) : nullptr);
                }
                world.tutorialZone = LoadZone(worlds[i], "tutorialZone");
                world.boostTransitionZone = LoadZone(worlds[i], "boostTransitionZone");
                faults += CheckWorld(world, where, poolScenery);
            }
        }
    }
    return faults;
}

// All three groups run whatever the others find, so one call shows the faults of each. C++ leaves
// the order in which the operands of + are evaluated open, so no group may rely on another having
// run before it.
int CheckAll() { return CheckBoostSegmentCount() + CheckTagsAndLayers() + CheckScenes(); }

}  // namespace TrackContentRules

void RegisterTrackContentRules() {
    // Remembers the first call across later ones, so the rule is added once and its faults are not
    // counted twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Adds the rule without running it; the checks read their files when the engine calls the
    // lambda, which passes on the fault count.
    engine::AddContentRule("track", [] { return TrackContentRules::CheckAll(); });
}
