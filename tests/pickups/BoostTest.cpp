/*
 * Follows a soda boost from the pool through collection and back. Each case takes a boost from the
 * pool with a marker transform, collects it with the runner, and checks the flight that starts.
 * The bottle can be hidden in two ways: by disabling the renderer on the boost's own object, or by
 * deactivating a model child when one is named. ReturnToPool has to undo whichever was used.
 */
#include "PickupsFixture.h"

#include "platform/render/Renderer.h"
#include "support/ChallengeCounts.h"

namespace {

class BoostTest : public PickupsFixture {};

TEST_F(BoostTest, CollectFliesTheRunnerAndReturnRestoresTheBottle) {
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    engine::GameObject* boostObject = pool->GetBoost({0.0f, 0.0f, 20.0f}, &marker->transform());
    ASSERT_NE(boostObject, nullptr);
    auto* boost = boostObject->GetComponent<SodaBoost>();
    ASSERT_NE(boost, nullptr);
    EXPECT_NEAR(marker->transform().position().y, 1.0f, 1e-5f);  // raised by startYOffset
    game->currentGameStatus = GameStatus::running;

    boost->Collect(*runner);
    EXPECT_TRUE(runner->IsFlying());
    auto* bottle = boostObject->GetComponent<engine::Renderer>();
    ASSERT_NE(bottle, nullptr);
    EXPECT_FALSE(bottle->enabled());

    // Counted while this boost is still out, so its return must add exactly one entry.
    const size_t freeBoosts = pool->BoostPool().size();
    boost->ReturnToPool();
    EXPECT_FALSE(boost->IsCollected());
    EXPECT_TRUE(bottle->enabled());
    EXPECT_FALSE(boostObject->activeSelf());
    EXPECT_EQ(pool->BoostPool().size(), freeBoosts + 1);
}

TEST_F(BoostTest, ABottleOfSeveralPartsHidesAndComesBackWhole) {
    // The bottle's parts and its shadow sit under "Model"; collecting hides all of them.
    AddPrefab("BoostModel",
              {{"name", "Boost"},
               {"components", {{{"type", "SodaBoost"}, {"model", "Model"}}}},
               {"children", {{{"name", "Model"},
                              {"children", {{{"name", "Glass"}, {"components", {{{"type", "MeshRenderer"}}}}},
                                            {{"name", "Cap"}, {"components", {{{"type", "MeshRenderer"}}}}}}}}}}});
    // The template is swapped while the pool is inactive. The boost fetched after reactivation has
    // to be built from BoostModel, or the Model child looked up below would not exist.
    pool->gameObject().SetActive(false);
    pool->boostTemplate = engine::Resources::Load<engine::Prefab>("BoostModel");
    pool->gameObject().SetActive(true);
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    engine::GameObject* boostObject = pool->GetBoost({0.0f, 0.0f, 20.0f}, &marker->transform());
    ASSERT_NE(boostObject, nullptr);
    engine::Transform* model = boostObject->transform().Find("Model");
    ASSERT_NE(model, nullptr);
    game->currentGameStatus = GameStatus::running;

    boostObject->GetComponent<SodaBoost>()->Collect(*runner);
    EXPECT_TRUE(runner->IsFlying());
    EXPECT_FALSE(model->gameObject().activeSelf());
    for (const char* part : {"Model/Glass", "Model/Cap"}) {
        EXPECT_TRUE(boostObject->transform().Find(part)->gameObject().GetComponent<engine::Renderer>()->enabled())
            << part << ": hidden with the model, not one by one";
    }
    boostObject->GetComponent<SodaBoost>()->ReturnToPool();
    // Reactivating the model alone brings both parts back, because their own enabled flags were
    // never changed.
    EXPECT_TRUE(model->gameObject().activeSelf());
}

TEST_F(BoostTest, ABoostTakenInFlightStartsTheFlightAgainAndCountsAgain) {
    // Created before the first pickup so that both boosts fall within the count.
    const ChallengeCounts counts({ChallengeAttribute::Boost, ChallengeAttribute::Jump, ChallengeAttribute::Bounce});
    game->currentGameStatus = GameStatus::running;
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    auto* first = pool->GetBoost({0.0f, 0.0f, 20.0f}, &marker->transform())->GetComponent<SodaBoost>();
    first->Collect(*runner);
    ASSERT_TRUE(runner->IsFlying());
    Step(5);
    auto* second = pool->GetBoost({0.0f, 0.0f, 40.0f}, &marker->transform())->GetComponent<SodaBoost>();
    // The first boost has not been returned, so the pool must hand out another object; collecting
    // the same one twice would be stopped by Collect's guard.
    ASSERT_NE(first, second);
    second->Collect(*runner);
    EXPECT_TRUE(runner->IsFlying());
    EXPECT_EQ(counts.Count(ChallengeAttribute::Boost), 2);
}

}  // namespace
