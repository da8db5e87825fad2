/*
 * Reads scenes and prefabs as data, checks how the pickups are set up in them and returns the
 * number of faults. Scenes are searched as raw JSON, with help from TrackContentRules, while
 * prefabs are walked as node trees, hence the two sets of helpers. Each check logs a fault where
 * it finds it, adds it to its count and goes on, so one fault does not end the run. CheckAll sums
 * the counts, and RegisterPickupContentRules hands it to the content check.
 */
#include "pickups/PickupContentRules.h"

#include "platform/app/ContentCheck.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/Layers.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/detail/PrefabNode.h"
#include "track/TrackContentRules.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace PickupContentRules {

namespace {

using engine::detail::ComponentEntry;
using engine::detail::PrefabNode;

// The kinds of the candy pool, as the ladders count them.
struct CandyKind {
    // Component type name, compared with those at the prefab's root; two rows may share it.
    const char* type;
    const char* what;
    // Compared only for Balloon rows; the other kinds ignore it.
    bool partyBalloon;
};
constexpr std::array<CandyKind, 5> kCandyKinds = {{{"Candy", "candy", false},
                                                   {"Balloon", "balloon", false},
                                                   {"Balloon", "party balloon (isPartyBalloon true)", true},
                                                   {"PartyHat", "party hat", false},
                                                   {"DiscoBall", "disco ball", false}}};

// Looks at the root node alone, not its children. The pointer leads into the prefab's own data, so
// the prefab must outlive it.
const ComponentEntry* RootComponent(const engine::Prefab& prefab, std::string_view type) {
    for (const auto& entry : prefab.root()->components) {
        if (entry.typeName == type) return &entry;
    }
    return nullptr;
}

// Depth-first search that counts the given node itself as well as everything under it.
bool HasComponentBelow(const PrefabNode& node, std::string_view type) {
    for (const auto& entry : node.components) {
        if (entry.typeName == type) return true;
    }
    for (const auto& child : node.children) {
        if (HasComponentBelow(child, type)) return true;
    }
    return false;
}

void ForEachComponent(const PrefabNode& node, std::string_view type,
                      const std::function<void(const PrefabNode&, const ComponentEntry&)>& visit) {
    for (const auto& entry : node.components) {
        if (entry.typeName == type) visit(node, entry);
    }
    for (const auto& child : node.children) ForEachComponent(child, type, visit);
}

std::vector<nlohmann::json> SceneComponents(const nlohmann::json& scene, std::string_view type) {
    std::vector<nlohmann::json> out;
    TrackContentRules::FindComponents(scene.value("roots", nlohmann::json::array()), type, out);
    return out;
}

// A missing field and one that is not a string both come back as an empty name, so callers have a
// single case to handle.
std::string TemplateName(const nlohmann::json& component, const char* field) {
    const auto it = component.find(field);
    return it != component.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A balloon that leaves the field out counts as an ordinary one.
bool PartyBalloon(const ComponentEntry& balloon) { return balloon.fields.value("isPartyBalloon", false); }

// A magnet whose mask is the "Boost" layer alone only helps to grab a boost; any other pulls pickups.
bool PullsPickups(const nlohmann::json& magnet) {
    const int boost = engine::LayerMask::NameToLayer("Boost");
    const auto layer = magnet.find("layer");
    // When the mask can't be read or no "Boost" layer exists, the magnet counts as pulling
    // pickups, so its aura is still demanded.
    if (layer == magnet.end() || !layer->is_number_unsigned() || boost < 0) return true;
    // The whole mask is compared, not one bit: if Boost were layer 9, a mask of 512 would be
    // exempt, but 513 also takes in layer 0 and needs an aura.
    return layer->get<std::uint32_t>() != (1u << boost);
}

bool HasAura(const nlohmann::json& magnet) {
    const auto mesh = magnet.find("mesh");
    return mesh != magnet.end() && mesh->is_string() && !mesh->get<std::string>().empty();
}

// Every magnet of a scene file's node list, with the name of the object that carries it.
void SceneMagnets(const nlohmann::json& nodes, std::vector<std::pair<std::string, nlohmann::json>>& out) {
    if (!nodes.is_array()) return;
    for (const auto& n : nodes) {
        std::vector<nlohmann::json> own;
        // The node's components are wrapped in a one-node list without children, so the search
        // finds only the magnets this object carries and each can be paired with its name. The
        // children get their own turn in the recursion below.
        TrackContentRules::FindComponents(nlohmann::json::array({{{"components", n.value("components",
                                                                                          nlohmann::json::array())}}}),
                                          "CollectableMagnet", own);
        for (auto& magnet : own) out.emplace_back(n.value("name", std::string("?")), std::move(magnet));
        if (const auto kids = n.find("children"); kids != n.end()) SceneMagnets(*kids, out);
    }
}

// Returns 1, the fault it has just logged, for the caller to add to its count.
int ReportMissingAura(const std::string& file, const std::string& object) {
    engine::Log::Error("{}: the CollectableMagnet on '{}' pulls pickups but has no aura [rule: a magnet shows "
                       "its aura]; set its mesh to a renderer whose material has a \"_Fade\"",
                       file, object);
    return 1;
}

}  // namespace

int CheckScoreStingers() {
    int faults = 0;
    for (const auto& [file, scene] : TrackContentRules::ReadScenes()) {
        for (const auto& game : SceneComponents(scene, "GameManager")) {
            const std::string name = TemplateName(game, "scoreStingerTemplate");
            // An unset name skips the load; it and a name that loads nothing end in the same
            // fault, with different wording.
            const auto stinger = name.empty() ? nullptr : engine::Resources::Load<engine::Prefab>(name);
            if (!stinger) {
                engine::Log::Error("{}: GameManager.scoreStingerTemplate {} [rule: scores float a stinger]; name "
                                   "the stinger prefab, as \"pickups/ScoreStinger\"",
                                   file, name.empty() ? "is not set" : "names no prefab ('" + name + "')");
                ++faults;
                // Without a prefab there is no root to inspect, so a missing stinger counts as one
                // fault, not two.
                continue;
            }
            if (!RootComponent(*stinger, "ScoreStinger") || !RootComponent(*stinger, "TextProxy")) {
                engine::Log::Error("prefabs/{}.json: the stinger template needs a ScoreStinger and a TextProxy at its "
                                   "root [rule: scores float a stinger]; add them beside its TextLabel",
                                   name);
                ++faults;
            }
        }
    }
    return faults;
}

int CheckCandyPools() {
    int faults = 0;
    for (const auto& [file, scene] : TrackContentRules::ReadScenes()) {
        for (const auto& pool : SceneComponents(scene, "InstancePool")) {
            // Starts empty for each pool, so every pool must offer all five kinds by itself; one
            // pool does not make up for another.
            std::array<bool, kCandyKinds.size()> offered{};
            for (const auto& entry : pool.value("candyTemplates", nlohmann::json::array())) {
                const std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
                const auto prefab = engine::Resources::Load<engine::Prefab>(name);
                if (!prefab) continue;  // the prefab check reports a template that does not load
                bool known = false;
                for (std::size_t k = 0; k < kCandyKinds.size(); ++k) {
                    const ComponentEntry* kind = RootComponent(*prefab, kCandyKinds[k].type);
                    // Both Balloon rows match by type, so the flag decides: a prefab with
                    // isPartyBalloon true is passed over at row 1 and marks row 2. A pool
                    // therefore needs two balloon prefabs to fill both.
                    if (!kind || (kind->typeName == "Balloon" && PartyBalloon(*kind) != kCandyKinds[k].partyBalloon)) {
                        continue;
                    }
                    offered[k] = known = true;
                }
                // Only prefabs that matched a kind need a LODGroup, which may sit anywhere in the
                // prefab, the root included.
                if (known && !HasComponentBelow(*prefab->root(), "LODGroup")) {
                    engine::Log::Error("prefabs/{}.json: a candy-pool pickup without a LODGroup stays visible once "
                                       "taken [rule: a taken pickup hides]; add a LODGroup listing its model's "
                                       "renderers",
                                       name);
                    ++faults;
                }
            }
            for (std::size_t k = 0; k < kCandyKinds.size(); ++k) {
                if (offered[k]) continue;
                engine::Log::Error("{}: InstancePool.candyTemplates offers no {} ({}), so its challenges can never be "
                                   "completed [rule: every candy kind in the pool]; add its prefab to candyTemplates",
                                   file, kCandyKinds[k].what, kCandyKinds[k].type);
                ++faults;
            }
        }
    }
    return faults;
}

int CheckMagnetAuras() {
    int faults = 0;
    for (const auto& [file, scene] : TrackContentRules::ReadScenes()) {
        std::vector<std::pair<std::string, nlohmann::json>> magnets;
        // Scene magnets are gathered with their object names first, as the fault message has to
        // say which object to mend.
        SceneMagnets(scene.value("roots", nlohmann::json::array()), magnets);
        for (const auto& [object, magnet] : magnets) {
            if (PullsPickups(magnet) && !HasAura(magnet)) faults += ReportMissingAura(file, object);
        }
    }
    const std::filesystem::path folder = engine::Resources::Root() / "prefabs" / "characters";
    std::error_code ec;
    // With the error code passed in, a folder that can't be opened gives an empty range instead of
    // an exception, and no model is checked.
    for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
        if (file.path().extension() != ".json") continue;
        // Resource names carry neither the prefabs folder nor the extension: runner.json is loaded
        // as "characters/runner".
        const std::string name = "characters/" + file.path().stem().string();
        const auto model = engine::Resources::Load<engine::Prefab>(name);
        if (!model) continue;
        // Magnets may sit on any node of a model, so the whole tree is visited and the carrying
        // node's name goes into the report.
        ForEachComponent(*model->root(), "CollectableMagnet", [&](const PrefabNode& node, const ComponentEntry& entry) {
            if (PullsPickups(entry.fields) && !HasAura(entry.fields)) {
                faults += ReportMissingAura("prefabs/" + name + ".json", node.name);
            }
        });
    }
    return faults;
}

int CheckAll() { return CheckScoreStingers() + CheckCandyPools() + CheckMagnetAuras(); }

}  // namespace PickupContentRules

void RegisterPickupContentRules() {
    // The flag outlives the call, so later calls return before adding the rule again; a second
    // copy would log and count each fault twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::AddContentRule("pickups", [] { return PickupContentRules::CheckAll(); });
}
