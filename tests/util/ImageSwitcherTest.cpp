/*
 * Checks that a dressing image gets its sprite from the player's challenge rank. The fixture
 * builds a challenge manager with two ladders loaded from resources, and the test sets a rank on
 * it before creating a dressing. No frame is stepped in between, so the sprite has to be chosen by
 * the time the dressing's activation returns.
 */
#include <gtest/gtest.h>

#include "challenges/Challenges.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/UI.h"
#include "profile/Profile.h"
#include "util/Util.h"

namespace {

class ImageSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUITypes();
        RegisterProfileTypes();
        RegisterUtilTypes();
        auto* manager = engine::GameObject::Create("ChallengeManager")->AddComponent<ChallengeManager>();
        const auto glimmerton = engine::Resources::Load<ChallengeLadder>("ChallengeLadder_Glimmerton");
        const auto burrowby = engine::Resources::Load<ChallengeLadder>("ChallengeLadder_BurrowbyPark");
        // A fatal failure here ends SetUp and keeps the test body from running, so the null
        // ladders are not dereferenced below.
        ASSERT_TRUE(glimmerton && burrowby);
        manager->SetLadders(glimmerton->groups, burrowby->groups);
        challenges = manager;
        fairyLight = std::make_shared<engine::Sprite>("FairyLight", engine::Vector2(64, 16));
        bunting = std::make_shared<engine::Sprite>("Bunting", engine::Vector2(64, 16));
    }

    // A dressed image as a scene would build it: inactive while its fields are set.
    engine::Image* MakeDressing() {
        auto* go = engine::GameObject::Create("Dressing");
        go->SetActive(false);
        go->AddComponent<engine::RectTransform>();
        auto* image = go->AddComponent<engine::Image>();
        auto* switcher = go->AddComponent<ImageSwitcher>();
        switcher->fairyLight = fairyLight;
        switcher->bunting = bunting;
        go->SetActive(true);
        return image;
    }

    // Declared first, the engine exists before SetUp creates objects and is destroyed after the
    // sprite pointers.
    engine::Engine engine;
    ChallengeManager* challenges = nullptr;
    std::shared_ptr<engine::Sprite> fairyLight;
    std::shared_ptr<engine::Sprite> bunting;
};

}  // namespace

TEST_F(ImageSwitcherTest, PartyLightsFromRankFortyBuntingBefore) {
    struct Case {
        int rank;
        bool party;
    };
    // Ranks 39 and 40 sit on either side of the switch, so a threshold off by one fails.
    for (const Case c : {Case{1, false}, Case{39, false}, Case{40, true}}) {
        SCOPED_TRACE(c.rank);
        challenges->SetChallengeRank(c.rank);
        ASSERT_EQ(challenges->ChallengeRank(), c.rank);
        EXPECT_EQ(MakeDressing()->sprite(), c.party ? fairyLight : bunting);
    }
}
