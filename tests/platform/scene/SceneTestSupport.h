/*
 * Gives each scene test the same starting point: component types registered, tags and layers
 * reset, and resources read from the test folder. Assets name the fields bound in
 * RegisterTestTypes, and Probe copies some of them when it wakes so a test can compare the two
 * moments. Tests then fetch prefabs with Load and reach objects below a root with Child.
 */
#pragma once
// Small component and asset types for the scene tests, and a fixture that points the asset folder
// at assets/tests.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneTypes.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace scenetest {

struct TestClip {
    static constexpr std::string_view StaticTypeName() { return "TestClip"; }
    std::string id;
};

// Records what Awake saw, to show that fields and references are set before objects wake.
class Probe : public engine::Component {
    LANES_COMPONENT(Probe)
public:
    // The fields down to spawn can be set from an asset because RegisterTestTypes binds each by
    // name; a new one needs a line there. A field the asset leaves out keeps its default, such as
    // 1 for speed.
    float speed = 1.0f;
    int count = 0;
    std::string label;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Probe> peer;
    std::shared_ptr<TestClip> clip;
    std::shared_ptr<engine::Prefab> spawn;

    // A count instead of a flag, so waking twice would show as 2. This and the fields below are
    // not registered and are written by Awake.
    int awakeCount = 0;
    // Plain copies taken while waking. A reference filled in after that would leave them different
    // from target and other.
    engine::Transform* targetAtAwake = nullptr;
    engine::GameObject* otherAtAwake = nullptr;
    float speedAtAwake = 0.0f;

    void Awake() override {
        ++awakeCount;
        targetAtAwake = target.Get();
        otherAtAwake = other.Get();
        speedAtAwake = speed;
    }
};

class Glow : public engine::Component {
    LANES_COMPONENT(Glow)
public:
    bool ReceivesUpdates() const override { return false; }
    float intensity = 1.0f;
    engine::Ref<engine::GameObject> source;
};

// SetUp calls this before each test, so the same types are registered again and again within one
// process.
inline void RegisterTestTypes() {
    engine::TypeRegistry::Instance()
        .Register<Probe>()
        .Field("speed", &Probe::speed)
        .Field("count", &Probe::count)
        .Field("label", &Probe::label)
        .Field("target", &Probe::target)
        .Field("other", &Probe::other)
        .Field("peer", &Probe::peer)
        .Field("clip", &Probe::clip)
        .Field("spawn", &Probe::spawn);
    engine::TypeRegistry::Instance()
        .Register<Glow>()
        .Field("intensity", &Glow::intensity)
        .Field("source", &Glow::source);
}

inline std::filesystem::path AssetRoot() {
    // A variable that is set but empty counts as unset, and the folder fixed at build time is
    // used.
    if (const char* env = std::getenv("LANES_ASSET_DIR"); env && *env) return env;
    return LANES_SOURCE_ASSET_DIR;
}

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterSceneTypes();
        RegisterTestTypes();
        engine::Tags::Reset();
        engine::LayerMask::Reset();
        engine::Resources::SetRoot(AssetRoot() / "tests");  // also empties the cache
        // This loader finds nothing, whatever the name, so a TestClip comes from Add: Jingle
        // resolves and other names do not.
        engine::Resources::RegisterLoader<TestClip>([](std::string_view) { return std::shared_ptr<TestClip>(); });
        engine::Resources::Add<TestClip>("Jingle", std::make_shared<TestClip>(TestClip{"Jingle"}));
    }
    // Points resources back at the main asset folder for tests that run later in the same process.
    void TearDown() override { engine::Resources::SetRoot(AssetRoot()); }

    static std::shared_ptr<engine::Prefab> Load(std::string_view name) {
        return engine::Resources::Load<engine::Prefab>(name);
    }
    // The path starts below root, so root's own name is left out: Child(level, "Spawn") finds a
    // child of level. A path that leads nowhere gives null.
    static engine::GameObject* Child(engine::GameObject& root, std::string_view path) {
        engine::Transform* t = root.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }

    // Shares its name with the namespace. In a test body engine.Step means this member, while
    // engine:: still means the namespace, because a name before :: is never looked up as an
    // object.
    engine::Engine engine;
};

}  // namespace scenetest
