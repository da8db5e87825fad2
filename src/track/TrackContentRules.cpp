#include "track/TrackContentRules.h"

#include "game_flow/GameConstants.h"
#include "platform/app/ContentCheck.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "runner/Blocker.h"
#include "track/Segment.h"
#include "track/SegmentManager.h"
#include "track/Zone.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>

namespace TrackContentRules {

namespace {

constexpr std::array<float, 3> kLaneX = {-2.0f, 0.0f, 2.0f};
constexpr std::array<const char*, 3> kLaneNames = {"left", "middle", "right"};
// The runner's half width and height, as its trigger volume has them.
constexpr float kRunnerHalfWidth = 0.4f;
constexpr float kRunnerHeight = 1.6f;
// Obstacles whose z ranges come closer than this belong to one row.
constexpr float kRowGap = 0.5f;
// How far from an obstacle's front a landing top may begin and still be reached by the same jump.
constexpr float kLandingReach = 1.0f;
constexpr const char* kGameTags[] = {"Player", "DanceFloorEnter", "MusicNoteSystem", "GameManager", "PlayerManager",
                                     "ChallengeManager"};
constexpr const char* kGameLayers[] = {"Platform", "Obstacle", "Runner", "Pickup", "Boost"};

struct Box {
    engine::Vector3 min{0.0f};
    engine::Vector3 max{0.0f};
};

enum class Way { Free, Jump, Slide, Blocked };

struct Obstacle {
    Box box;
    Way way = Way::Blocked;
};

const char* WayName(Way way) {
    switch (way) {
        case Way::Free: return "free";
        case Way::Jump: return "jump";
        case Way::Slide: return "slide";
        case Way::Blocked: return "blocked";
    }
    return "?";
}

std::string ZoneFile(const Zone& zone) { return "data/" + zone.name() + ".json"; }
std::string PrefabFile(const engine::Prefab& prefab) { return "prefabs/" + prefab.assetName() + ".json"; }

// Authored active up to the template root (the scratch parent is inactive on purpose).
bool ActiveInTemplate(const engine::GameObject& object, const engine::Transform& root) {
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (!t->gameObject().activeSelf()) return false;
        if (t == &root) return true;
    }
    return true;
}

Box BoundsIn(const engine::Matrix4& toRoot, const engine::Vector3& centre, const engine::Vector3& half) {
    Box box{engine::Vector3(1e9f), engine::Vector3(-1e9f)};
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 corner(centre.x + ((i & 1) ? half.x : -half.x), centre.y + ((i & 2) ? half.y : -half.y),
                                     centre.z + ((i & 4) ? half.z : -half.z));
        const engine::Vector3 p = engine::Vector3(toRoot * engine::Vector4(corner, 1.0f));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

// The volume of a collider on `object`, in the template root's frame; false without one.
bool VolumeOf(const engine::GameObject& object, const engine::Matrix4& rootInverse, Box& out) {
    const engine::Matrix4 toRoot = rootInverse * object.transform().localToWorldMatrix();
    if (const auto* b = object.GetComponent<engine::BoxCollider>()) {
        out = BoundsIn(toRoot, b->center(), b->size() * 0.5f);
        return true;
    }
    if (const auto* s = object.GetComponent<engine::SphereCollider>()) {
        out = BoundsIn(toRoot, s->center(), engine::Vector3(s->radius()));
        return true;
    }
    return false;
}

bool CoversLane(const Box& box, int lane) {
    const float x = kLaneX[static_cast<std::size_t>(lane)];
    return box.max.x > x - kRunnerHalfWidth && box.min.x < x + kRunnerHalfWidth;
}

// A tall obstacle with a low enough top to land on right behind its front is jumped onto (a van).
bool LandableBehind(const Box& front, const std::vector<Box>& platforms) {
    if (front.max.y > kLandableTop) return false;
    return std::any_of(platforms.begin(), platforms.end(), [&](const Box& top) {
        const bool sameLane = top.max.x > front.min.x && top.min.x < front.max.x;
        return sameLane && top.max.y >= front.max.y - 0.05f && top.max.y <= kLandableTop &&
               top.min.z >= front.min.z - kLandingReach && top.min.z <= front.max.z + kLandingReach;
    });
}

int CheckRows(const engine::Prefab& prefab, engine::GameObject& root) {
    const engine::Matrix4 rootInverse = glm::inverse(root.transform().localToWorldMatrix());
    const int platformLayer = engine::LayerMask::NameToLayer("Platform");
    std::vector<engine::Collider*> colliders;
    root.GetComponentsInChildren(colliders, true);
    std::vector<Box> platforms;
    for (const engine::Collider* c : colliders) {
        Box box;
        if (c->gameObject().layer() == platformLayer && ActiveInTemplate(c->gameObject(), root.transform()) &&
            VolumeOf(c->gameObject(), rootInverse, box)) {
            platforms.push_back(box);
        }
    }
    int faults = 0;
    std::vector<Blocker*> blockers;
    root.GetComponentsInChildren(blockers, true);
    std::vector<Obstacle> obstacles;
    for (const Blocker* b : blockers) {
        if (!ActiveInTemplate(b->gameObject(), root.transform())) continue;
        Obstacle o;
        if (!VolumeOf(b->gameObject(), rootInverse, o.box)) {
            engine::Log::Error("{}: Blocker '{}' has no collider, so it never stops the runner [rule: passable rows]; "
                               "add a BoxCollider with isTrigger to it",
                               PrefabFile(prefab), b->name());
            ++faults;
            continue;
        }
        if (b->Type() == BlockerType::slide) {
            o.way = Way::Slide;
        } else if (o.box.min.y >= kRunnerHeight) {
            continue;  // overhead: a running runner passes under it
        } else if (o.box.max.y <= kJumpableTop || LandableBehind(o.box, platforms)) {
            o.way = Way::Jump;
        }
        obstacles.push_back(o);
    }
    std::sort(obstacles.begin(), obstacles.end(),
              [](const Obstacle& a, const Obstacle& b) { return a.box.min.z < b.box.min.z; });
    for (std::size_t first = 0; first < obstacles.size();) {
        std::size_t end = first + 1;
        float rowEnd = obstacles[first].box.max.z;
        while (end < obstacles.size() && obstacles[end].box.min.z <= rowEnd + kRowGap) {
            rowEnd = std::max(rowEnd, obstacles[end].box.max.z);
            ++end;
        }
        std::array<Way, 3> lanes{Way::Free, Way::Free, Way::Free};
        for (std::size_t i = first; i < end; ++i) {
            for (int lane = 0; lane < 3; ++lane) {
                if (!CoversLane(obstacles[i].box, lane)) continue;
                Way& way = lanes[static_cast<std::size_t>(lane)];
                way = way == Way::Free || way == obstacles[i].way ? obstacles[i].way : Way::Blocked;
            }
        }
        if (std::all_of(lanes.begin(), lanes.end(), [](Way w) { return w == Way::Blocked; })) {
            engine::Log::Error("{}: the obstacle row at z {:.1f}..{:.1f} has no way through ({} {}, {} {}, {} {}) "
                               "[rule: passable rows]; free a lane, lower an obstacle to a top of {} or less so it "
                               "is jumped, or make it a slide obstacle",
                               PrefabFile(prefab), obstacles[first].box.min.z, rowEnd, kLaneNames[0], WayName(lanes[0]),
                               kLaneNames[1], WayName(lanes[1]), kLaneNames[2], WayName(lanes[2]), kJumpableTop);
            ++faults;
        }
        first = end;
    }
    return faults;
}

const engine::detail::ComponentEntry* SegmentEntry(const engine::Prefab& prefab) {
    for (const auto& entry : prefab.root()->components) {
        if (entry.typeName == Segment::StaticTypeName()) return &entry;
    }
    return nullptr;
}

bool KnownScenery(const engine::Prefab& piece, const std::vector<std::string>& pool) {
    return std::find(pool.begin(), pool.end(), piece.name()) != pool.end();
}

int CheckSceneryList(const Zone::Templates& list, const std::string& owner, const char* field,
                     const std::vector<std::string>& pool) {
    int faults = 0;
    for (const auto& piece : list) {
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
    if (entry == nullptr || !entry->fields.contains("sceneryRoot")) return 0;
    int faults = 0;
    Zone::Templates overrides;
    if (const auto it = entry->fields.find("sceneryTemplatesOverride"); it != entry->fields.end() && it->is_array()) {
        for (const auto& name : *it) {
            overrides.push_back(name.is_string() ? engine::Resources::Load<engine::Prefab>(name.get<std::string>())
                                                 : nullptr);
        }
    }
    if (!overrides.empty()) return CheckSceneryList(overrides, PrefabFile(prefab), "sceneryTemplatesOverride", pool);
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

int CheckZone(const Zone& zone, bool last, bool mustEnd) {
    int faults = CheckTemplateList(zone, zone.PrimarySegmentTemplates(), "primarySegmentTemplates") +
                 CheckTemplateList(zone, zone.SecondarySegmentTemplates(), "secondarySegmentTemplates");
    const auto& primaries = zone.PrimarySegmentTemplates();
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

// Every component of `type` anywhere in a scene file's tree.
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

// A missing zone is left empty; CheckWorld reports it.
std::shared_ptr<Zone> LoadZone(const nlohmann::json& world, const char* key) {
    const auto it = world.find(key);
    if (it == world.end() || !it->is_string()) return nullptr;
    return engine::Resources::Load<Zone>(it->get<std::string>());
}

}  // namespace

int CheckSegmentTemplate(const engine::Prefab& prefab) {
    int faults = 0;
    if (SegmentEntry(prefab) == nullptr) {
        engine::Log::Error("{}: a segment template without a Segment at its root [rule: segments carry a Segment]; "
                           "add {{\"type\": \"Segment\"}} to the root's components",
                           PrefabFile(prefab));
        ++faults;
    }
    engine::GameObject* scratch = engine::GameObject::Create("TrackContentRules");
    scratch->SetActive(false);
    engine::InstantiateOptions options;
    options.parent = &scratch->transform();
    const engine::InstantiateResult built = engine::InstantiateChecked(prefab, options);
    if (built.root) faults += CheckRows(prefab, *built.root);
    engine::Object::DestroyImmediate(scratch);
    return faults;
}

int CheckWorld(const WorldZone& world, std::string_view where, const std::vector<std::string>& poolScenery) {
    int faults = 0;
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
        const bool last = i + 1 == world.zones.size();
        faults += CheckZone(*zone, last, !last);
        all.push_back(zone);
    }
    if (const Zone* tutorial = world.tutorialZone.get()) {
        faults += CheckZone(*tutorial, false, true);
        all.push_back(tutorial);
    } else {
        engine::Log::Error("{}: no tutorialZone [rule: world zones]; name the tutorial zone of this world", where);
        ++faults;
    }
    if (const Zone* landing = world.boostTransitionZone.get()) {
        faults += CheckZone(*landing, false, false);
        all.push_back(landing);
    } else {
        engine::Log::Error("{}: no boostTransitionZone [rule: world zones]; name the zone of boost landing segments",
                           where);
        ++faults;
    }
    std::set<const engine::Prefab*> checked;
    for (const Zone* zone : all) {
        faults += CheckSceneryList(zone->SceneryTemplates(), ZoneFile(*zone), "sceneryTemplates", poolScenery) +
                  CheckSceneryList(zone->SecondarySceneryTemplates(), ZoneFile(*zone), "secondarySceneryTemplates",
                                   poolScenery);
        for (const auto* list : {&zone->PrimarySegmentTemplates(), &zone->SecondarySegmentTemplates()}) {
            for (const auto& prefab : *list) {
                if (!prefab) continue;
                faults += CheckSegmentScenery(*prefab, *zone, poolScenery);
                if (checked.insert(prefab.get()).second) faults += CheckSegmentTemplate(*prefab);
            }
        }
    }
    return faults;
}

int CheckBoostSegmentCount() {
    const int32_t count = GameConstants::Instance().BoostSegmentCount();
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
    std::vector<std::pair<std::string, nlohmann::json>> scenes;
    const std::filesystem::path folder = engine::Resources::Root() / "scenes";
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
        if (file.path().extension() != ".json") continue;
        const auto text = engine::ReadTextFile(file.path());
        auto json = text ? engine::ParseJson(*text, file.path().filename().string()) : std::nullopt;
        // A scene that is not an object is the scene check's fault to report; nothing to read here.
        if (json && json->is_object()) scenes.emplace_back("scenes/" + file.path().filename().string(), std::move(*json));
    }
    std::sort(scenes.begin(), scenes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The pool outlives scene loads, so any scene's pool may dress any scene's track.
    std::vector<std::string> poolScenery;
    for (const auto& [file, json] : scenes) {
        std::vector<nlohmann::json> pools;
        FindComponents(json.value("roots", nlohmann::json::array()), "InstancePool", pools);
        for (const auto& pool : pools) {
            for (std::string& n : SceneryNames(pool)) poolScenery.push_back(std::move(n));
        }
    }
    for (const auto& [file, json] : scenes) {
        std::vector<nlohmann::json> managers;
        FindComponents(json.value("roots", nlohmann::json::array()), "SegmentManager", managers);
        for (const auto& manager : managers) {
            const auto worlds = manager.value("worldZones", nlohmann::json::array());
            if (worlds.size() < 2) {
                engine::Log::Error("{}: SegmentManager lists {} worlds in worldZones [rule: world zones]; give one "
                                   "record to Glimmerton and one to BurrowbyPark",
                                   file, worlds.size());
                ++faults;
            }
            for (std::size_t i = 0; i < worlds.size(); ++i) {
                const std::string where = fmt::format("{} SegmentManager worldZones[{}]", file, i);
                WorldZone world;
                for (const auto& z : worlds[i].value("zones", nlohmann::json::array())) {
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

int CheckAll() { return CheckBoostSegmentCount() + CheckTagsAndLayers() + CheckScenes(); }

}  // namespace TrackContentRules

void RegisterTrackContentRules() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::AddContentRule("track", [] { return TrackContentRules::CheckAll(); });
}
