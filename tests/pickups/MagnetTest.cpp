/*
 * Checks how a magnet moves pickups and when it rests. On a step it adds an inverse-square pull to
 * the velocity of each eligible pickup in reach, limits the resulting speed and moves the pickup
 * by it. The velocity stays on the pickup between steps, so the pull builds up. The other cases
 * cover the end of a run, flights and the fading aura.
 */
#include "PickupsFixture.h"

#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace {

class MagnetTest : public PickupsFixture {
protected:
    // A magnet at the origin whose strength × G is `pull`.
    CollectableMagnet* MakeMagnet(float pull, float cap, std::uint32_t mask) {
        // Built inactive so that radius, strength, cap and mask are all set before the component
        // is enabled.
        engine::GameObject* go = engine::GameObject::Create("Magnet");
        go->SetActive(false);
        auto* magnet = go->AddComponent<CollectableMagnet>();
        magnet->radius = 5.0f;
        // Dividing by G cancels the magnet's own factor, so at distance d a test can expect a pull
        // of pull / d² per step.
        magnet->strength = pull / CollectableMagnet::G;
        magnet->maxPullSpeed = cap;
        magnet->layer = mask;
        go->SetActive(true);
        return magnet;
    }
    static std::uint32_t PickupMask() { return engine::LayerMask::GetMask({"Pickup"}); }
};

TEST_F(MagnetTest, InverseSquarePullAcceleratesAPickupAcrossSteps) {
    MakeMagnet(0.1f, 10.0f, PickupMask());
    Collectable* pickup = MakePickup({1.0f, 0.0f, 0.0f});
    Step();
    // At distance 1 the pull is 0.1, and the velocity is applied whole, as distance per step
    // rather than per second.
    EXPECT_NEAR(pickup->transform().position().x, 0.9f, 1e-4f);
    EXPECT_NEAR(pickup->Velocity().x, -0.1f, 1e-5f);
    EXPECT_NEAR(pickup->LastPullTime(), static_cast<float>(engine::Time::time()), 1e-4f);
    Step();
    // 0.1 / 0.9² more toward the magnet.
    EXPECT_NEAR(pickup->Velocity().x, -0.1f - 0.1f / 0.81f, 1e-4f);
    // The speed is now 0.1 + 0.1235 = 0.2235, which takes the pickup from 0.9 to about 0.6765.
    EXPECT_NEAR(pickup->transform().position().x, 0.9f - 0.1f - 0.1f / 0.81f, 1e-4f);
}

TEST_F(MagnetTest, PullIsCappedAndSkipsCollectedAndOtherLayers) {
    MakeMagnet(0.5f, 0.3f, PickupMask());
    Collectable* capped = MakePickup({0.0f, 0.0f, 1.0f});
    // The cap limits the total speed, not just the added pull: 1.0 + 0.5 is cut to 0.3, so z goes
    // from 1 to 0.7.
    capped->SetVelocity({0.0f, 0.0f, -1.0f});
    Collectable* collected = MakePickup({2.0f, 0.0f, 0.0f});
    collected->Collect(*runner);
    Collectable* elsewhere = MakePickup({-2.0f, 0.0f, 0.0f}, kBoostLayer);
    // Has a collider on the pulled layer but no Collectable, and lies well within the radius of 5,
    // so the magnet must pass over it.
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    bare->SetLayer(kPickupLayer);
    bare->transform().SetPosition({0.0f, 2.0f, 0.0f});
    bare->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
    Step();
    EXPECT_NEAR(capped->transform().position().z, 0.7f, 1e-5f);
    EXPECT_NEAR(glm::length(capped->Velocity()), 0.3f, 1e-5f);
    EXPECT_EQ(collected->transform().position(), engine::Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(elsewhere->transform().position(), engine::Vector3(-2.0f, 0.0f, 0.0f));
    EXPECT_EQ(bare->transform().position(), engine::Vector3(0.0f, 2.0f, 0.0f));
}

TEST_F(MagnetTest, RunEndDisablesTheMagnet) {
    CollectableMagnet* magnet = MakeMagnet(0.1f, 1.0f, PickupMask());
    Collectable* pickup = MakePickup({1.0f, 0.0f, 0.0f});
    game->currentGameStatus = GameStatus::endgame;
    Step();
    EXPECT_FALSE(magnet->enabled());
    EXPECT_EQ(pickup->transform().position().x, 1.0f);
}

TEST_F(MagnetTest, OnlyThePureBoostMagnetRestsDuringFlights) {
    CollectableMagnet* boost = MakeMagnet(0.1f, 1.0f, engine::LayerMask::GetMask({"Boost"}));
    CollectableMagnet* mixed = MakeMagnet(0.1f, 1.0f, engine::LayerMask::GetMask({"Boost", "Pickup"}));
    Step();
    // The events are raised directly, without a real flight. The mixed mask also covers pickups,
    // so that magnet has to keep working.
    runner->OnFlyingStart().Invoke();
    EXPECT_FALSE(boost->enabled());
    EXPECT_TRUE(mixed->enabled());
    runner->OnFlyingStop().Invoke();
    EXPECT_TRUE(boost->enabled());
}

TEST_F(MagnetTest, AuraFadesOutAndBackToItsTemplateValue) {
    engine::GameObject* go = engine::GameObject::Create("Magnet");
    go->SetActive(false);
    auto* aura = engine::GameObject::Create("Aura", &go->transform())->AddComponent<engine::MeshRenderer>();
    // A value other than 1 shows that the fade returns to the remembered template value, not to
    // full strength.
    aura->material().SetFloat("_Fade", 0.6f);
    auto* magnet = go->AddComponent<CollectableMagnet>();
    magnet->mesh = aura;
    go->SetActive(true);
    EXPECT_EQ(aura->material().GetFloat("_Fade"), 0.0f);
    Step(55);
    EXPECT_NEAR(aura->material().GetFloat("_Fade"), 0.6f, 1e-4f);
    magnet->SetEnabled(false);
    Step(55);
    EXPECT_NEAR(aura->material().GetFloat("_Fade"), 0.0f, 1e-4f);
    // Fading out leaves the renderer enabled; only _Fade reaches zero.
    EXPECT_TRUE(aura->enabled());
    magnet->SetEnabled(true);
    Step(55);
    EXPECT_NEAR(aura->material().GetFloat("_Fade"), 0.6f, 1e-4f);
}

}  // namespace
