/*
 * Turns the JSON nodes of one file into a PrefabNode tree with its nested prefabs already worked
 * in. Expand handles one node and recurses through ReadChildren; a node with a "prefab" key goes
 * to ExpandInstance, which copies the loaded prefab's tree and then lays the instance's values,
 * overrides, extra components and extra children over it. Faults go through Report, which logs and
 * counts them, and reading goes on with the next key, entry or node. The stack behind
 * LoadingPrefabs is shared by all expanders and lets ExpandInstance notice a prefab that contains
 * itself.
 */
#include "platform/scene/detail/PrefabExpander.h"

#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/Layers.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefab.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine::detail {

namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 9> kNodeKeys = {"name",     "tag",   "layer",      "active",  "position",
                                                       "rotation", "scale", "components", "children"};
constexpr std::array<std::string_view, 2> kInstanceExtraKeys = {"prefab", "overrides"};
constexpr std::array<std::string_view, 10> kOverrideKeys = {"name",  "tag",        "layer",         "active",
                                                            "position", "rotation", "scale", "components",
                                                            "addComponents", "addChildren"};

// One list for the whole program rather than one per expander, so a nested load sees the names
// entered by the loads that led to it. The order is outermost first.
std::vector<std::string>& LoadingPrefabs() {
    static std::vector<std::string> stack;
    return stack;
}

template <class Keys>
bool Contains(const Keys& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

template <class Keys>
std::string KeyList(const Keys& keys) {
    std::string out;
    for (std::string_view k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

std::string Joined(const std::string& a, std::string_view b) {
    return a.empty() ? std::string(b) : a + "/" + std::string(b);
}

// Counts the insertions, deletions and replacements that turn `a` into `b`, ignoring case: "Ligt"
// and "Light" are 1 apart, "light" and "Light" 0. A single row is enough, because row[j] still
// holds the previous row's value until it is overwritten.
int EditDistance(std::string_view a, std::string_view b) {
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            // Kept before row[j] is overwritten: it is the diagonal neighbour of the next column.
            const int up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

std::string UnknownTypeHint(std::string_view type) {
    std::string best;
    // With the strict comparison below, only names at most 2 edits away are suggested, and the
    // first one wins a tie.
    int bestDistance = 3;
    for (const std::string& name : TypeRegistry::Instance().ComponentNames()) {
        const int d = EditDistance(type, name);
        if (d < bestDistance) {
            bestDistance = d;
            best = name;
        }
    }
    if (!best.empty()) return fmt::format("did you mean '{}'?", best);
    return "register the type with the type registry or fix the name";
}

// Walks `path` ("A/B", "" for `root` itself) by child names; false when a part is missing.
bool FindIndexPath(const PrefabNode& root, std::string_view path, std::vector<size_t>& out) {
    out.clear();
    const PrefabNode* current = &root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const auto& kids = current->children;
        // The first child of that name is taken, and former names are not looked at: an override
        // path uses the names the prefab's tree has now.
        auto it = std::find_if(kids.begin(), kids.end(), [&](const PrefabNode& c) { return c.name == part; });
        if (it == kids.end()) return false;
        out.push_back(static_cast<size_t>(it - kids.begin()));
        current = &*it;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return true;
}

// The indices must come from FindIndexPath on this tree, as they are not checked again. An empty
// list gives the root itself.
PrefabNode& AtIndexPath(PrefabNode& root, const std::vector<size_t>& indices) {
    PrefabNode* current = &root;
    for (size_t i : indices) current = &current->children[i];
    return *current;
}

}  // namespace

// The name counts as being loaded for as long as this object lives.
PrefabExpander::LoadScope::LoadScope(std::string_view prefabName) { LoadingPrefabs().emplace_back(prefabName); }

// Removes the last name, whichever it is, so scopes must end in the reverse order of their
// creation.
PrefabExpander::LoadScope::~LoadScope() { LoadingPrefabs().pop_back(); }

void PrefabExpander::Report(std::string_view where, std::string_view message) {
    ++errors_;
    if (where.empty()) {
        Log::Error("{}: {}", file_, message);
    } else {
        Log::Error("{}: {}: {}", file_, where, message);
    }
}

// Returns false only for JSON that is not an object, which the caller then leaves out. Other
// faults are reported and still give a node, so one bad value does not lose the objects below it.
bool PrefabExpander::Expand(const Json& node, std::string_view parentPath, std::string_view defaultName,
                            PrefabNode& out) {
    if (!node.is_object()) {
        Report(parentPath, fmt::format("expected an object node {{\"name\": ...}}, got {}; it is left out",
                                       Describe(node)));
        return false;
    }
    // The key alone decides, whatever its value: a "prefab" that is not a string is reported in
    // ExpandInstance.
    if (node.contains("prefab")) {
        ExpandInstance(node, parentPath, out);
        return true;
    }
    out = PrefabNode{};
    out.name = std::string(defaultName);
    out.file = fileText_;
    // The name is read ahead of the other values because `where`, which begins the messages below,
    // is built from it.
    if (auto it = node.find("name"); it != node.end() && it->is_string()) out.name = it->get<std::string>();
    const std::string where = Joined(std::string(parentPath), out.name);
    ReadValues(node, out, where, Keys::Node);
    if (auto it = node.find("components"); it != node.end()) ReadComponents(*it, out, where);
    if (auto it = node.find("children"); it != node.end()) ReadChildren(*it, out, where);
    return true;
}

// Reads the plain values of a node; keys missing from `j` leave `out` as it is, which is how an
// instance keeps what its prefab set. Keys such as "components" and "children" pass the check for
// known keys but match no branch here: the callers read them.
void PrefabExpander::ReadValues(const Json& j, PrefabNode& out, const std::string& where, Keys keys) {
    // The field readers require a context, but their errors come back as strings and are reported
    // below with the key's place.
    FieldContext scratch(file_);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        const std::string at = where + "." + key;
        const bool known = keys == Keys::Override
                               ? Contains(kOverrideKeys, key)
                               : Contains(kNodeKeys, key) || (keys == Keys::Instance && Contains(kInstanceExtraKeys, key));
        if (!known) {
            const std::string allowed = keys == Keys::Override   ? KeyList(kOverrideKeys)
                                        : keys == Keys::Instance ? KeyList(kNodeKeys) + ", " + KeyList(kInstanceExtraKeys)
                                                                 : KeyList(kNodeKeys);
            Report(at, fmt::format("unknown key '{}'; known keys here: {}", key, allowed));
            continue;
        }
        std::string error;
        if (key == "name") {
            if (!v.is_string()) {
                error = "expected a string, got " + Describe(v);
            } else if (v.get<std::string>().find('/') != std::string::npos) {
                error = fmt::format("'{}' contains '/', which separates the parts of a path; rename it",
                                    v.get<std::string>());
            } else {
                // A rename by an instance or override records the old name: if "Lamp" becomes
                // "LeftLamp", paths written in the prefab as "Lamp" still find the object through
                // PrefabBuilder::FindPath. A node's own name in its own file replaces nothing, so
                // it records none.
                if (keys != Keys::Node && out.name != v.get<std::string>()) out.formerNames.push_back(out.name);
                out.name = v.get<std::string>();
            }
        } else if (key == "tag") {
            error = FieldTraits<std::string>::Read(v, scratch, out.tag);
        } else if (key == "layer") {
            if (v.is_string()) {
                // The number may stay as it was, because the builder looks at the name first.
                out.layerName = v.get<std::string>();
            } else if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < LayerMask::kLayerCount) {
                // The name must be cleared, since the builder prefers it: a prefab's layer "Water"
                // would otherwise beat an override of 3. The range was checked as long long above,
                // before narrowing to int, where 4294967299 would turn into 3.
                out.layerName.clear();
                out.layer = v.get<int>();
            } else {
                error = "expected a layer name or a number 0..31, got " + Describe(v);
            }
        } else if (key == "active") {
            error = FieldTraits<bool>::Read(v, scratch, out.active);
        } else if (key == "position") {
            error = FieldTraits<Vector3>::Read(v, scratch, out.position);
        } else if (key == "rotation") {
            error = FieldTraits<Quaternion>::Read(v, scratch, out.rotation);
        } else if (key == "scale") {
            error = FieldTraits<Vector3>::Read(v, scratch, out.scale);
        }
        if (!error.empty()) Report(at, error);
    }
}

// Takes "enabled" out of the entry, as it is a switch of the component and not one of its fields.
// An empty result means that the entry leaves the state alone.
std::optional<bool> PrefabExpander::ReadEnabled(nlohmann::json& fields, const std::string& where) {
    const auto e = fields.find("enabled");
    if (e == fields.end()) return std::nullopt;
    std::optional<bool> enabled;
    if (e->is_boolean()) {
        enabled = e->get<bool>();
    } else {
        Report(where + ".enabled", "expected true or false, got " + Describe(*e));
    }
    // Removed even when its value was bad, so the fault is not reported a second time as an
    // unknown field.
    fields.erase(e);
    return enabled;
}

// Appends to the components `out` already has, so it serves a node's own list as well as the
// additions of an instance or override. A bad entry is skipped and the rest are kept.
void PrefabExpander::ReadComponents(const Json& list, PrefabNode& out, const std::string& where) {
    if (!list.is_array()) {
        Report(where + ".components", "expected a list of {\"type\": ...} entries, got " + Describe(list));
        return;
    }
    out.components.reserve(out.components.size() + list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string at = fmt::format("{}.components[{}]", where, i);
        // The order of the tests matters: looking up a missing key with [] on a const JSON object
        // is undefined, so contains comes first.
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Report(at, "expected {\"type\": \"ComponentName\", ...fields}, got " + Describe(entry));
            continue;
        }
        const std::string type = entry["type"].get<std::string>();
        if (type == "Transform") {
            Report(at, "the Transform is set by the node's position, rotation and scale; remove this entry");
            continue;
        }
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        if (!info || !info->isComponent()) {
            Report(at, fmt::format("unknown component type '{}'; {}. The component is left out", type,
                                   UnknownTypeHint(type)));
            continue;
        }
        ComponentEntry c;
        c.type = info;
        c.typeName = type;
        // This is the file that writes the entry, not the one that defines the object. A component
        // which a scene adds to a prefab instance therefore has its paths resolved from the scene.
        c.file = fileText_;
        // A copy, because the source is const and "type" and "enabled" must go: what remains is
        // matched key by key against the type's fields.
        Json fields = entry;
        fields.erase("type");
        c.enabled = ReadEnabled(fields, at);
        c.fields = std::move(fields);
        out.components.push_back(std::move(c));
    }
}

void PrefabExpander::ReadChildren(const Json& list, PrefabNode& out, const std::string& where) {
    if (!list.is_array()) {
        Report(where + ".children", "expected a list of nodes, got " + Describe(list));
        return;
    }
    // Sized once: a street's few hundred parts would otherwise leave a vector up to twice as long.
    out.children.reserve(out.children.size() + list.size());
    for (const Json& child : list) {
        PrefabNode built;
        // A child that is not an object is dropped, so positions in `out.children` can differ from
        // those in the JSON list.
        if (Expand(child, where, "GameObject", built)) out.children.push_back(std::move(built));
    }
}

void PrefabExpander::ExpandInstance(const Json& j, std::string_view parentPath, PrefabNode& out) {
    const Json& ref = j["prefab"];
    const std::string prefabName = ref.is_string() ? ref.get<std::string>() : std::string{};
    // The last part of the asset name is the default: "props/Lamp" has its slash at 5 and gives
    // "Lamp". Without a slash rfind returns npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    std::string name = prefabName.empty() ? "GameObject" : prefabName.substr(prefabName.rfind('/') + 1);
    if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
    const std::string where = Joined(std::string(parentPath), name);

    // Keeps the object in the tree when its prefab cannot be used, with its name, tag, layer,
    // active state and transform values. The entry's overrides, components and children are
    // dropped without being read.
    auto placeholder = [&](const std::string& message) {
        Report(where, message + "; an empty object stands in for it");
        out = PrefabNode{};
        out.name = name;
        out.file = fileText_;
        Json values = j;
        for (const char* key : {"prefab", "overrides", "components", "children"}) values.erase(key);
        ReadValues(values, out, where, Keys::Instance);
    };

    if (prefabName.empty()) {
        placeholder("\"prefab\" must name a prefab asset, got " + Describe(ref));
        return;
    }
    const auto& loading = LoadingPrefabs();
    // Checked before Resources::Load, so a prefab that is still loading is not requested again.
    // With Room, A and B on the stack and A asked for, the chain starts at the match and reads "A
    // -> B -> A".
    if (auto it = std::find(loading.begin(), loading.end(), prefabName); it != loading.end()) {
        std::string chain;
        for (auto c = it; c != loading.end(); ++c) chain += *c + " -> ";
        placeholder(fmt::format("prefab cycle {}{}: a prefab cannot contain an instance of itself", chain, prefabName));
        return;
    }
    const std::shared_ptr<Prefab> nested = Resources::Load<Prefab>(prefabName);
    if (!nested) {
        // Changes only the message: a file that exists but failed to load has its own error, while
        // a missing one is probably a wrong name.
        const bool exists = Resources::Locate("prefabs", prefabName, ".json").has_value();
        placeholder(exists ? fmt::format("prefab '{}' could not be read (see the error about prefabs/{}.json)",
                                         prefabName, prefabName)
                           : fmt::format("no prefab named '{}'; add prefabs/{}.json or fix the name", prefabName,
                                         prefabName));
        return;
    }
    // A deep copy, because the loaded prefab is shared with its other users and the steps below
    // change the tree. Its entries keep the prefab's file name.
    out = *nested->root();
    // Makes the builder open a scope at this object, so that paths written in the prefab start at
    // this copy.
    out.scopeRoot = true;
    ReadValues(j, out, where, Keys::Instance);
    // Overrides come before the instance's own components and children are appended, so their
    // paths and patches reach only what the prefab brought along.
    if (auto it = j.find("overrides"); it != j.end()) ApplyOverrides(*it, out, where, prefabName);
    if (auto it = j.find("components"); it != j.end()) ReadComponents(*it, out, where);
    if (auto it = j.find("children"); it != j.end()) ReadChildren(*it, out, where);
}

void PrefabExpander::ApplyOverrides(const Json& overrides, PrefabNode& instance, const std::string& where,
                                    const std::string& prefabName) {
    if (!overrides.is_object()) {
        Report(where + ".overrides", "expected {\"path/in/prefab\": {...}}, got " + Describe(overrides));
        return;
    }
    // Targets are found before anything is applied: an override may rename an object that a later
    // path passes through. Indices stay valid because objects are only ever appended.
    std::vector<std::pair<std::vector<size_t>, const Json*>> targets;
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        std::vector<size_t> indices;
        const std::string at = fmt::format("{}.overrides[\"{}\"]", where, it.key());
        if (!FindIndexPath(instance, it.key(), indices)) {
            Report(at, fmt::format("no object '{}' in prefab {}; fix the path (names below the instance root)",
                                   it.key(), prefabName));
            continue;
        }
        if (!it.value().is_object()) {
            Report(at, "expected an object of node values, got " + Describe(it.value()));
            continue;
        }
        // The pointer stays valid because `overrides` is const and outlives the list.
        targets.emplace_back(std::move(indices), &it.value());
    }
    // nlohmann::json keeps object keys sorted, so overrides are applied in key order and not as
    // written: "" first, then "Arm", then "Arm/Hand".
    for (const auto& [indices, entry] : targets) {
        PrefabNode& target = AtIndexPath(instance, indices);
        const std::string at = indices.empty() ? where : where + "/" + target.name;
        ReadValues(*entry, target, at, Keys::Override);
        // Patches run before addComponents, so they apply to components the target already had and
        // not to those the same override adds.
        if (auto it = entry->find("components"); it != entry->end()) ApplyPatches(*it, target, at);
        if (auto it = entry->find("addComponents"); it != entry->end()) ReadComponents(*it, target, at);
        if (auto it = entry->find("addChildren"); it != entry->end()) ReadChildren(*it, target, at);
    }
}

void PrefabExpander::ApplyPatches(const Json& patches, PrefabNode& target, const std::string& where) {
    if (!patches.is_object()) {
        Report(where + ".components",
               "in an override, expected {\"ComponentType\": {fields}}, got " + Describe(patches) +
                   "; use \"addComponents\" to add components");
        return;
    }
    for (auto it = patches.begin(); it != patches.end(); ++it) {
        const std::string& type = it.key();
        const std::string at = where + "." + type;
        auto& comps = target.components;
        // The first entry of the type is the base, in line with the builder, which patches the
        // object's first component of that type.
        auto base = std::find_if(comps.begin(), comps.end(), [&](const ComponentEntry& c) { return c.typeName == type; });
        if (base == comps.end()) {
            Report(at, fmt::format("'{}' has no {} component to override; add one with \"addComponents\"",
                                   target.name, type));
            continue;
        }
        if (!it.value().is_object()) {
            Report(at, "expected an object of fields, got " + Describe(it.value()));
            continue;
        }
        // The patch stays an entry of its own instead of being merged into the base, because its
        // paths belong to this file and those of the base to another.
        ComponentEntry patch;
        patch.type = base->type;
        patch.typeName = type;
        patch.file = fileText_;
        patch.patch = true;
        Json fields = it.value();
        // When unset, the builder leaves the enabled state that the base entry gave.
        patch.enabled = ReadEnabled(fields, at);
        patch.fields = std::move(fields);
        // NOTE: a field is read once per build: reading a reference or list field twice would leave
        // the first read's deferred reference pointing into storage the second read replaced.
        for (ComponentEntry& earlier : comps) {
            if (earlier.typeName != type) continue;
            // Example with a single Light: base {"range": 5, "color": "red"} and patch {"range":
            // 9} leave "color" in the base and "range" in the patch. An earlier patch loses the
            // repeated keys in the same way, so the outermost file wins.
            for (auto f = patch.fields.begin(); f != patch.fields.end(); ++f) earlier.fields.erase(f.key());
        }
        // Goes to the end, behind its base, as the builder needs. The append may move the vector's
        // storage, so `base` must not be used after it.
        comps.push_back(std::move(patch));
    }
}

}  // namespace engine::detail
