/*
 * Checks the themed pickups: floating kinds, balloons and piles, and then that pickup components
 * load from template fields. Most tests build a pickup by hand on an inactive object, fill in its
 * fields, switch it on and call Collect with the fixture's runner. They then compare the score,
 * the shown parts and the bursts, stepping time where the effect comes late. Pickups are reused
 * through a pool, so returning one must put back what collecting changed.
 */
#include "PickupsFixture.h"

#include "support/AllocationCounter.h"
#include "support/ChallengeCounts.h"

#include "game_flow/GameConstants.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"

namespace {

class ThemedPickupsTest : public PickupsFixture {
protected:
    // Builds a floating pickup of kind T under a marker of its own, since the start offset raises
    // the parent and not the pickup itself. The shadow and burst objects are handed back through
    // the reference parameters so a test can watch them.
    template <class T>
    static T* MakeFloating(const engine::Vector3& at, engine::GameObject*& shadow, engine::GameObject*& burst) {
        engine::GameObject* marker = engine::GameObject::Create("Marker");
        engine::GameObject* go = engine::GameObject::Create("Pickup", &marker->transform());
        // Kept inactive until the shadow, burst and offset are assigned, so the pickup becomes
        // active with its fields complete.
        go->SetActive(false);
        go->transform().SetPosition(at);
        shadow = engine::GameObject::Create("Shadow", &go->transform());
        burst = engine::GameObject::Create("Burst", &go->transform());
        burst->SetActive(false);
        T* pickup = go->AddComponent<T>();
        pickup->shadowProjector = shadow;
        pickup->particleEffect = burst;
        pickup->startYOffset = 0.5f;
        go->SetActive(true);
        return pickup;
    }
};

TEST_F(ThemedPickupsTest, FloatingKindsPayTheirBonusOnceAndRestoreOnReturn) {
    // Expected bonuses are read from the constants, so the test still holds when those values are
    // tuned.
    const GameConstants& constants = GameConstants::Instance();
    struct Case {
        const char* kind;
        std::function<FloatingPickup*(engine::GameObject*&, engine::GameObject*&)> make;
        int32_t bonus;
    };
    const std::vector<Case> cases = {
        {"Candy", [](auto& s, auto& b) { return MakeFloating<Candy>({0, 0, 0}, s, b); }, constants.CandyScoreBonus()},
        {"PartyHat", [](auto& s, auto& b) { return MakeFloating<PartyHat>({0, 0, 0}, s, b); },
         constants.CandyScoreBonus()},
        {"DiscoBall", [](auto& s, auto& b) { return MakeFloating<DiscoBall>({0, 0, 0}, s, b); },
         constants.BalloonScoreBonus()},
    };
    for (const Case& c : cases) {
        engine::GameObject* shadow = nullptr;
        engine::GameObject* burst = nullptr;
        FloatingPickup* pickup = c.make(shadow, burst);
        // The marker starts at height 0 and is raised by startYOffset, 0.5.
        EXPECT_NEAR(pickup->transform().parent()->position().y, 0.5f, 1e-5f) << c.kind;
        // The score runs on from case to case, so the test compares the difference.
        const int32_t before = game->Score();
        pickup->Collect(*runner);
        // The second call must pay nothing: the difference below is one bonus, not two.
        pickup->Collect(*runner);
        EXPECT_EQ(game->Score() - before, c.bonus) << c.kind;
        EXPECT_FALSE(shadow->activeSelf()) << c.kind;
        EXPECT_TRUE(burst->activeSelf()) << c.kind;

        // Returning undoes the collect: the shadow shows again and the burst is off, ready for the
        // object's next use.
        pickup->ReturnToPool();
        EXPECT_FALSE(pickup->gameObject().activeSelf()) << c.kind;
        EXPECT_TRUE(shadow->activeSelf()) << c.kind;
        EXPECT_FALSE(burst->activeSelf()) << c.kind;
    }
}

TEST_F(ThemedPickupsTest, ABobbingPickupRidesAlongWithItsSegment) {
    // The segment carries the spawn marker down the track; the bob must not hold the pickup in place.
    engine::GameObject* shadow = nullptr;
    engine::GameObject* burst = nullptr;
    Candy* candy = MakeFloating<Candy>({0, 0, 0}, shadow, burst);
    engine::GameObject* segment = engine::GameObject::Create("Segment");
    // The marker is hung on the segment, not the pickup, so the movement has to reach the pickup
    // through its parent.
    candy->transform().parent()->SetParent(&segment->transform(), true);
    for (int i = 0; i < 60; ++i) {
        // 60 frames of 0.25 units carry the segment to z -15, and the pickup must arrive there
        // with it.
        segment->transform().SetPosition(segment->transform().position() + engine::Vector3(0, 0, -0.25f));
        Step();
    }
    EXPECT_NEAR(candy->transform().position().z, -15.0f, 1e-3f);
    const float y = candy->transform().position().y;
    // The bob runs upwards from the raised height, between 0.5 and 0.5 + floatAmount. The 1e-4
    // allows for rounding.
    EXPECT_GE(y, 0.5f - 1e-4f) << "raised by its start offset";
    EXPECT_LE(y, 0.5f + candy->floatAmount + 1e-4f) << "and bobbing above it";
}

// Follows one balloon through its life: collected at 0 s, popped and paid at about 0.5 s, and
// ready for release after its burst of one second. Releasing it sooner would cut the burst off,
// since the burst is a child of the balloon.
TEST_F(ThemedPickupsTest, BalloonPopsHalfASecondLaterAndWaitsForItsBurst) {
    engine::GameObject* go = engine::GameObject::Create("Balloon");
    go->SetActive(false);
    go->transform().SetPosition({0.0f, 1.0f, 2.0f});
    auto* burst = engine::GameObject::Create("Pop", &go->transform())->AddComponent<engine::ParticleSystem>();
    burst->duration = 1.0f;
    burst->gameObject().SetActive(false);
    auto* balloon = go->AddComponent<Balloon>();
    balloon->particleEffect = burst;
    // Without floating, the knock is the one thing that moves the balloon, so its final position
    // can be checked exactly.
    balloon->floatAmount = 0.0f;
    go->SetActive(true);
    // The runner stands at the balloon's height, 2 units behind it on z, so the knock goes
    // straight along z, from 2 to 3.
    runner->transform().SetPosition({0.0f, 1.0f, 0.0f});

    balloon->Collect(*runner);
    EXPECT_EQ(game->Score(), 0);
    EXPECT_FALSE(balloon->ReadyForRelease());
    // 26 frames are 0.52 s.
    Step(26);  // past 0.5 s
    EXPECT_EQ(game->Score(), GameConstants::Instance().BalloonScoreBonus());
    EXPECT_NEAR(go->transform().position().z, 3.0f, 1e-3f);  // knocked 1 unit away from the runner
    EXPECT_TRUE(burst->gameObject().activeSelf());
    EXPECT_FALSE(balloon->ReadyForRelease());
    // 51 frames are 1.02 s, just over the burst's duration of 1 s.
    Step(51);  // the burst's second
    EXPECT_TRUE(balloon->ReadyForRelease());

    balloon->ReturnToPool();
    // A returned balloon must forget that it was collected, or its next use would start out
    // finished.
    EXPECT_FALSE(balloon->FinishedCollecting());
    EXPECT_FALSE(burst->gameObject().activeSelf());
}

TEST_F(ThemedPickupsTest, BalloonsPoppingTogetherMakeNoHeapCallForTheirWaits) {
    // A row of balloons knocked away at once: each wait for its burst has room made as it was built.
    constexpr int kBalloons = 8;
    std::vector<Balloon*> balloons;
    for (int i = 0; i < kBalloons; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Balloon");
        go->transform().SetPosition({static_cast<float>(i), 1.0f, 2.0f});
        auto* burst = engine::GameObject::Create("Pop", &go->transform())->AddComponent<engine::ParticleSystem>();
        burst->duration = 1.0f;
        burst->gameObject().SetActive(false);  // it has played before, as a pooled balloon's has
        auto* balloon = go->AddComponent<Balloon>();
        balloon->particleEffect = burst;
        balloons.push_back(balloon);
    }
    // Plays each burst for one frame before the measurement, so anything a first play has to set
    // up falls outside the count.
    for (Balloon* balloon : balloons) balloon->particleEffect->gameObject().SetActive(true);
    Step(1);
    for (Balloon* balloon : balloons) balloon->particleEffect->gameObject().SetActive(false);
    runner->transform().SetPosition({0.0f, 1.0f, 0.0f});
    for (Balloon* balloon : balloons) balloon->Collect(*runner);
    // 23 frames are 0.46 s. The zero score below proves that no balloon has popped before counting
    // begins.
    Step(23);  // just short of the pop, half a second on
    ASSERT_EQ(game->Score(), 0);

    // Counting starts here, after the set-up's own allocations. The four frames that follow reach
    // 0.54 s, so every pop falls inside them.
    const AllocationCounter allocations;
    Step(4);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(game->Score(), kBalloons * GameConstants::Instance().BalloonScoreBonus()) << "all of them popped";
}

TEST_F(ThemedPickupsTest, APartyBalloonCountsPopPartyBalloonAndNeverCollectBalloon) {
    const ChallengeCounts counts({ChallengeAttribute::CollectBalloon, ChallengeAttribute::PopPartyBalloon,
                                  ChallengeAttribute::Jump});
    struct Case {
        bool party;
        int32_t balloons;
        int32_t partyBalloons;
    };
    // Counts add up over the cases: a plain balloon first, then a party one.
    for (const Case c : {Case{false, 1, 0}, Case{true, 1, 1}}) {
        SCOPED_TRACE(c.party);
        engine::GameObject* go = engine::GameObject::Create("Balloon");
        // Inactive until isPartyBalloon is set, so the balloon becomes active as the right kind.
        go->SetActive(false);
        auto* balloon = go->AddComponent<Balloon>();
        balloon->isPartyBalloon = c.party;
        go->SetActive(true);
        balloon->Collect(*runner);
        // Both counters are summed. Before the first pop the sum is 0; before the second it is 1,
        // left over from the plain balloon.
        EXPECT_EQ(counts.Count(ChallengeAttribute::PopPartyBalloon) + counts.Count(ChallengeAttribute::CollectBalloon),
                  c.party ? 1 : 0)
            << "nothing counts before the pop";
        Step(26);  // the pop, half a second later
        EXPECT_EQ(counts.Count(ChallengeAttribute::CollectBalloon), c.balloons);
        EXPECT_EQ(counts.Count(ChallengeAttribute::PopPartyBalloon), c.partyBalloons);
    }
}

// Falling onto a pile plays the jump burst; running or still rising in a jump plays the run burst.
// The bonus is the same in the three cases.
TEST_F(ThemedPickupsTest, PileBurstDependsOnLandingOrRunning) {
    struct Case {
        CharacterMotion motion;
        bool jumpBurst;
    };
    for (const Case c : {Case{CharacterMotion::falling, true}, Case{CharacterMotion::running, false},
                         Case{CharacterMotion::jumping, false}}) {
        engine::GameObject* go = engine::GameObject::Create("Pile");
        go->SetActive(false);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        engine::GameObject* run = engine::GameObject::Create("Run", &go->transform());
        engine::GameObject* jump = engine::GameObject::Create("Jump", &go->transform());
        run->SetActive(false);
        jump->SetActive(false);
        auto* pile = go->AddComponent<LeafPile>();
        pile->_runParticleEffect = run;
        pile->_jumpParticleEffect = jump;
        go->SetActive(true);
        runner->EnterState(c.motion);

        const int32_t before = game->Score();
        pile->Collect(*runner);
        EXPECT_EQ(game->Score() - before, GameConstants::Instance().LeafPileScoreBonus());
        // The mesh is hidden but the pile object stays active: the bursts are its children and
        // would vanish with it.
        EXPECT_FALSE(renderer->enabled());
        EXPECT_EQ(jump->activeSelf(), c.jumpBurst);
        // Exactly one of the two bursts plays.
        EXPECT_EQ(run->activeSelf(), !c.jumpBurst);
    }
}

// Here the burst sits on the same object as the visible heap, which is already active. Switching
// the object on would change nothing, so collecting has to start the particles itself and hide the
// mesh separately.
TEST_F(ThemedPickupsTest, APileBurstKeptOnItsShownHeapPlaysWhenThePileIsTaken) {
    engine::GameObject* go = engine::GameObject::Create("Pile");
    go->SetActive(false);
    engine::GameObject* heap = engine::GameObject::Create("Heap", &go->transform());
    heap->AddComponent<engine::MeshRenderer>();
    auto* burst = heap->AddComponent<engine::ParticleSystem>();
    // Otherwise the burst would start as soon as the pile is switched on, and the check after
    // Collect would prove nothing.
    burst->playOnAwake = false;
    auto* pile = go->AddComponent<LeafPile>();
    pile->_runParticleEffect = heap;
    go->SetActive(true);
    ASSERT_FALSE(burst->isPlaying());
    runner->EnterState(CharacterMotion::running);
    pile->Collect(*runner);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_FALSE(heap->GetComponent<engine::MeshRenderer>()->enabled()) << "the heap is gone, its burst goes on";
}

}  // namespace

namespace {

class PickupTemplatesTest : public PickupsFixture {};

// Makes one object of each kind from template data. A field that the component does not know or
// cannot read is expected to show up as a logged warning or error, so a silent log is the pass
// mark.
TEST_F(PickupTemplatesTest, EveryKindReadsItsAuthoredFields) {
    struct Case {
        const char* type;
        nlohmann::json fields;
    };
    const std::vector<Case> cases = {
        {"CoinCollectable", {{"shadow", "Shadow"}, {"collectSound", nlohmann::json::array()}}},
        {"Candy", {{"floatAmount", 0.3}, {"startYOffset", 1.0}, {"shadowProjector", "Shadow"}}},
        {"PartyHat", {{"particleEffect", "Shadow"}}},
        {"DiscoBall", {{"floatAmount", 0.1}}},
        {"Balloon", {{"isPartyBalloon", true}, {"shadowProjector", "Shadow"}}},
        {"LeafPile", {{"runParticleEffect", "Shadow"}}},
        {"ConfettiPile", {{"jumpParticleEffect", "Shadow"}}},
        {"SodaBoost", {{"floatAmount", 0.4}}},
        {"CollectableMagnet", {{"radius", 3.0}, {"strength", 1e9}, {"maxPullSpeed", 0.5}, {"layer", 2048}}},
        {"MusicNoteAttractor", {{"Distance", 4.0}, {"speed", 1e9}, {"MaxSpeed", 0.3}, {"Debug", true}}},
        {"MusicNoteTrigger", nlohmann::json::object()},
    };
    for (const Case& c : cases) {
        nlohmann::json component = c.fields;
        component["type"] = c.type;
        // A new capture for each kind, so the count covers that kind's template alone.
        engine::LogCapture log;
        // The child named Shadow is there for the fields that refer to an object by that name.
        // Kinds without such a field just carry it along.
        AddPrefab(c.type, {{"name", c.type}, {"components", {component}}, {"children", {{{"name", "Shadow"}}}}});
        engine::GameObject* clone = engine::Instantiate(engine::Resources::Load<engine::Prefab>(c.type));
        ASSERT_NE(clone, nullptr) << c.type;
        EXPECT_NE(clone->GetComponent(c.type), nullptr) << c.type;
        EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0) << c.type;
    }
    // A silent log does not show that a value was stored, so one flag is read back from the
    // finished component.
    AddPrefab("Party", {{"name", "Party"}, {"components", {{{"type", "Balloon"}, {"isPartyBalloon", true}}}}});
    EXPECT_TRUE(engine::Instantiate(engine::Resources::Load<engine::Prefab>("Party"))->GetComponent<Balloon>()->isPartyBalloon);
}

}  // namespace
