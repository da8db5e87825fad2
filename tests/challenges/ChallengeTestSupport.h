#pragma once
// ChallengeTestSupport: an engine with an in-memory store, every game type registered, an event
// bus and a challenge manager over small code-made ladders (three groups per world).

#include <gtest/gtest.h>

#include "challenges/Challenges.h"
#include "framework/Framework.h"
#include "framework/PrefsSerializer.h"
#include "game_flow/GameFlow.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/render/Render.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"
#include "profile/Profile.h"

#include <memory>
#include <string>
#include <vector>

namespace challengetest {

// Hears model keys and named events, in order.
class Recorder : public engine::Component {
    LANES_COMPONENT(Recorder)
public:
    struct Change {
        std::string key;
        Vellicor::KVOValue oldValue;
        Vellicor::KVOValue newValue;
    };
    std::vector<Change> changes;
    int events = 0;

    bool ReceivesUpdates() const override { return false; }
    void ValueChanged(std::string_view key, engine::GameObject*, const Vellicor::KVOValue& oldValue,
                      const Vellicor::KVOValue& newValue) {
        changes.push_back({std::string(key), oldValue, newValue});
    }
    void OnEvent() { ++events; }

    void Observe(Vellicor::KVOModel& model, std::string_view key) {
        model.AddObserver(key, Vellicor::KeyValueChange::Bind(this, &Recorder::ValueChanged),
                          Vellicor::KeyValueObservingOptions::None);
    }
    void Listen(std::string_view eventName) {
        EventManager::StartListening(eventName, EventHandler::Bind(this, &Recorder::OnEvent));
    }
};

inline std::shared_ptr<const Challenge> Make(ChallengeAttribute attribute, ChallengeContext context, int32_t target) {
    return std::make_shared<const Challenge>("Count {target}", context, attribute, target);
}

// Rank r: a single-run jump challenge (target 3), a multi-run coin challenge (10) and a single-run
// distance challenge (100); the group of rank r pays 100 * r.
inline std::vector<ChallengeRankGroup> SmallLadder(int groups = 3) {
    std::vector<ChallengeRankGroup> ladder;
    for (int r = 1; r <= groups; ++r) {
        ladder.push_back(ChallengeRankGroup{Make(ChallengeAttribute::Jump, ChallengeContext::SingleRun, 3),
                                            Make(ChallengeAttribute::CollectCoin, ChallengeContext::MultipleRuns, 10),
                                            Make(ChallengeAttribute::Distance, ChallengeContext::SingleRun, 100),
                                            100 * r});
    }
    return ladder;
}

inline void RegisterAll() {
    engine::RegisterSceneTypes();
    engine::RegisterRenderTypes();
    Vellicor::RegisterFrameworkTypes();
    RegisterProfileTypes();
}

class ChallengeFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Prefs::SetStore(std::make_unique<engine::MemoryStore>());
        RegisterAll();
        events = engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
        manager = engine::GameObject::Create("ChallengeManager")->AddComponent<ChallengeManager>();
        manager->SetLadders(SmallLadder(), SmallLadder());
    }
    void TearDown() override {
        Achievements::SignOut();
        engine::Prefs::Reset();
    }

    // Loads the manager from the store as the save store does at start-up.
    void LoadFromStore() {
        Vellicor::PrefsSerializer prefs;
        manager->Deserialize(prefs);
    }
    const ChallengeRecord& Record(size_t i) const { return *manager->CurrentWorld().activeChallenges.at(i); }
    void Frame() { engine.Step(kFrame); }

    // NOTE: first member, so every object goes before the engine does.
    engine::Engine engine;
    EventManager* events = nullptr;
    ChallengeManager* manager = nullptr;
};

}  // namespace challengetest
