#pragma once
// ProfileTestSupport: the state owners built as the game scene builds them — challenge manager and
// profile first, then the save store that loads them — over code-made characters and ladders, and
// scene loads of code-made scenes to drive the profile's scene-loaded step.

#include <gtest/gtest.h>

#include "challenges/Challenges.h"
#include "framework/Framework.h"
#include "framework/PrefsSerializer.h"
#include "game_flow/GameFlow.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/render/Render.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"
#include "profile/Profile.h"

#include <memory>
#include <string>
#include <vector>

namespace profiletest {

inline void RegisterAll() {
    engine::RegisterSceneTypes();
    engine::RegisterRenderTypes();
    Vellicor::RegisterFrameworkTypes();
    RegisterProfileTypes();
}

// ava (free), bo (100), cy (500, offered from rank 40), di (free), in carousel order.
inline std::vector<std::shared_ptr<const Character>> Characters() {
    return {std::make_shared<const Character>("Ava", "ava", 0, 0), std::make_shared<const Character>("Bo", "bo", 100, 0),
            std::make_shared<const Character>("Cy", "cy", 500, 40), std::make_shared<const Character>("Di", "di", 0, 1)};
}
inline constexpr const char* kDefaultCharacter = "bo";
inline constexpr int32_t kWorldCost = 300;

// `groups` groups of one jump, one coin and one distance challenge (targets 3, 10, 100).
inline std::vector<ChallengeRankGroup> Ladder(int groups) {
    auto make = [](ChallengeAttribute a, ChallengeContext c, int32_t target) {
        return std::make_shared<const Challenge>("Count {target}", c, a, target);
    };
    std::vector<ChallengeRankGroup> ladder;
    for (int r = 1; r <= groups; ++r) {
        ladder.push_back({make(ChallengeAttribute::Jump, ChallengeContext::SingleRun, 3),
                          make(ChallengeAttribute::CollectCoin, ChallengeContext::MultipleRuns, 10),
                          make(ChallengeAttribute::Distance, ChallengeContext::SingleRun, 100), 100 * r});
    }
    return ladder;
}

struct Managers {
    ChallengeManager* challenges = nullptr;
    PlayerManager* profile = nullptr;
    SaveManager* save = nullptr;
};

// Configured while inactive, then woken in the game scene's order: the owners, then the store.
inline Managers BuildManagers(std::vector<engine::Ref<engine::Component>> extraOwners = {}) {
    Managers m;
    auto* challengeObject = engine::GameObject::Create("ChallengeManager");
    challengeObject->SetActive(false);
    m.challenges = challengeObject->AddComponent<ChallengeManager>();
    m.challenges->SetLadders(Ladder(41), Ladder(41));
    challengeObject->SetActive(true);

    auto* profileObject = engine::GameObject::Create("PlayerManager");
    profileObject->SetActive(false);
    m.profile = profileObject->AddComponent<PlayerManager>();
    m.profile->Configure(Characters(), kDefaultCharacter, kWorldCost);
    profileObject->SetActive(true);

    auto* saveObject = engine::GameObject::Create("SaveManager");
    saveObject->SetActive(false);
    m.save = saveObject->AddComponent<SaveManager>();
    std::vector<engine::Ref<engine::Component>> owners{engine::Ref<engine::Component>(m.profile),
                                                       engine::Ref<engine::Component>(m.challenges)};
    owners.insert(owners.end(), extraOwners.begin(), extraOwners.end());
    m.save->SetManagedComponents(std::move(owners));
    saveObject->SetActive(true);
    return m;
}

// Loads a one-object scene next to the others, raising the scene-loaded notification.
inline void LoadEmptyScene() {
    const auto json = engine::Json::parse(R"({"name": "ProfileEmpty", "roots": [{"name": "Empty"}]})");
    engine::Resources::Add<engine::SceneAsset>("ProfileEmpty", engine::SceneAsset::FromJson("ProfileEmpty", json));
    ASSERT_NE(engine::SceneManager::LoadScene("ProfileEmpty", engine::LoadSceneMode::Additive), nullptr);
}

class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<engine::MemoryStore>();
        store = owned.get();
        engine::Prefs::SetStore(std::move(owned));
        RegisterAll();
    }
    void TearDown() override { engine::Prefs::Reset(); }

    // Application start: the owned list is read, then the game scene's managers load.
    void Start() {
        PlayerManager::ReadOwnedCharacters();
        m = BuildManagers();
    }
    void Frame() { engine.Step(1.0f / 60.0f); }
    std::string SelectedId() const { return m.profile->SelectedCharacter().Identifier(); }

    // NOTE: first member, so every object goes before the engine does.
    engine::Engine engine;
    engine::MemoryStore* store = nullptr;
    Managers m;
};

}  // namespace profiletest
