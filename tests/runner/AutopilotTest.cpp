// The pilot in the real game scene, headless at a fixed frame delta: a fresh profile's tutorial run,
// the ordinary runs after it, their report lines and their reproducibility.

#include <gtest/gtest.h>

#include "challenges/ChallengeManager.h"
#include "framework/Framework.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameTypes.h"
#include "platform/app/Platform.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Random.h"
#include "platform/input/InputModule.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UI.h"
#include "profile/PlayerManager.h"
#include "runner/Runner.h"
#include "track/SegmentManager.h"
#include "track/Zone.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Skill {
    int reactionFrames = 0;
    float mistakeRate = 0.0f;
};

struct Session {
    std::vector<RunReport> reports;
    // The Glimmerton "Jump" challenge's progress the moment each run ended (-1 without one).
    std::vector<int> jumpProgressAtEnd;
    // The track's speed the moment each run ended.
    std::vector<float> speedAtEnd;
    bool tutorialCompleteAfterFirstRun = false;
    int framesPlayed = 0;
    int swipes = 0;
};

int JumpProgress() {
    const ChallengeManager* challenges = ChallengeManager::Instance();
    if (challenges == nullptr) return -1;
    for (const auto& record : challenges->GetWorldChallenges(ChallengeWorld::Glimmerton).activeChallenges) {
        if (record && record->Attribute() == ChallengeAttribute::Jump) return record->Progress();
    }
    return -1;
}

// One game session as `lanes --headless --autoplay` plays it: its own engine and an empty save,
// stepped until `runs` runs have ended or `maxFrames` frames have passed.
// `prepare` runs once the scene's state owners have loaded the (empty) save.
Session Play(std::uint32_t seed, int runs, Skill skill, int maxFrames, const std::function<void()>& prepare = {}) {
    Session session;
    {
        // The app's own start-up, headless, with the save in memory.
        engine::PlatformConfig config;
        config.seed = seed;
        engine::Platform platform(config);
        engine::Engine& engine = platform.engine();
        RegisterGameTypes();

        EXPECT_NE(engine::SceneManager::LoadScene("CycleTest"), nullptr) << "assets/scenes/CycleTest.json did not load";
        if (prepare) prepare();
        engine::GameObject* tools = engine::GameObject::Create("RunTools");
        engine::GameObject::DontDestroyOnLoad(tools);
        Autopilot* pilot = tools->AddComponent<Autopilot>();
        pilot->seed = seed;
        pilot->reactionFrames = skill.reactionFrames;
        pilot->mistakeRate = skill.mistakeRate;
        RunReporter* reporter = tools->AddComponent<RunReporter>();
        const engine::Connection collected = reporter->RunFinished.Connect([&](const RunReport& report) {
            session.reports.push_back(report);
            if (session.reports.size() == 1) {
                const PlayerManager* profile = PlayerManager::Instance();
                session.tutorialCompleteAfterFirstRun = profile != nullptr && profile->IsTutorialComplete;
            }
        });
        GameStatus lastStatus = GameStatus::pregame;
        while (static_cast<int>(session.reports.size()) < runs && session.framesPlayed < maxFrames) {
            engine.Step(kFrame);
            ++session.framesPlayed;
            const GameManager* game = GameManager::Instance();
            const GameStatus status = game != nullptr ? game->currentGameStatus : GameStatus::pregame;
            if (status == GameStatus::endgame && lastStatus != GameStatus::endgame) {
                session.jumpProgressAtEnd.push_back(JumpProgress());
                const SegmentManager* track = SegmentManager::Instance();
                session.speedAtEnd.push_back(track != nullptr ? track->CurrentSpeed() : 0.0f);
            }
            lastStatus = status;
        }
        session.swipes = pilot->SwipesMade();
    }
    engine::Prefs::Reset();
    return session;
}

constexpr Skill kFair{4, 0.08f};
constexpr int kTenMinutes = 10 * 60 * 60;

TEST(AutopilotTest, AFreshProfilePlaysTheTutorialToItsEndThenAnOrdinaryRunToItsDeath) {
    const Session session = Play(3, 2, kFair, 2 * kTenMinutes);
    ASSERT_EQ(session.reports.size(), 2u) << "the pilot did not finish two runs in twenty minutes of game time";
    const RunReport& tutorial = session.reports[0];
    const RunReport& ordinary = session.reports[1];
    EXPECT_TRUE(tutorial.tutorial);
    // The Go volume at the end of the tutorial segment was reached: the profile says so, and the
    // distance counted after it.
    EXPECT_TRUE(session.tutorialCompleteAfterFirstRun);
    EXPECT_GT(tutorial.distance, 0);
    EXPECT_FALSE(ordinary.tutorial);
    EXPECT_GT(ordinary.distance, 0);
    EXPECT_GT(ordinary.seconds, 0.0);
    EXPECT_EQ(ordinary.world, "Glimmerton");
    EXPECT_GT(session.swipes, 0);
}

TEST(AutopilotTest, ChallengesCountTheRunsEventsButNotTheTutorials) {
    // A fresh profile's first ladder group asks for jumps in one run.
    const Session session = Play(4, 2, kFair, 2 * kTenMinutes);
    ASSERT_EQ(session.reports.size(), 2u);
    ASSERT_EQ(session.jumpProgressAtEnd.size(), 2u);
    EXPECT_EQ(session.jumpProgressAtEnd[0], 0) << "the tutorial run's jumps count for nothing";
    EXPECT_GT(session.jumpProgressAtEnd[1], 0) << "the pilot jumped in its ordinary run";
}

TEST(AutopilotTest, TheReportLineIsOneJsonObjectWithPlausibleFigures) {
    const Session session = Play(5, 2, kFair, 2 * kTenMinutes);
    ASSERT_EQ(session.reports.size(), 2u);
    for (const RunReport& report : session.reports) {
        const std::string line = report.ToJson();
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(parsed.is_object()) << line;
        for (const char* key : {"score", "distance", "coins"}) {
            ASSERT_TRUE(parsed.contains(key) && parsed[key].is_number_integer()) << key << " in " << line;
            EXPECT_GE(parsed[key].get<int>(), 0) << key << " in " << line;
        }
        ASSERT_TRUE(parsed["seconds"].is_number()) << line;
        ASSERT_TRUE(parsed["world"].is_string()) << line;
        ASSERT_TRUE(parsed["tutorial"].is_boolean()) << line;
        const double seconds = parsed["seconds"].get<double>();
        EXPECT_GT(seconds, 1.0) << line;
        // No zone runs faster than 40 units a second.
        EXPECT_LE(parsed["distance"].get<double>(), seconds * 40.0) << line;
        EXPECT_GT(parsed["distance"].get<double>(), 0.0) << line;
    }
}

TEST(AutopilotTest, TheSameSeedPlaysTheSameRunsAndAnotherSeedOthers) {
    const Session first = Play(11, 2, kFair, 2 * kTenMinutes);
    const Session again = Play(11, 2, kFair, 2 * kTenMinutes);
    const Session other = Play(12, 2, kFair, 2 * kTenMinutes);
    ASSERT_EQ(first.reports.size(), 2u);
    ASSERT_EQ(again.reports.size(), 2u);
    ASSERT_EQ(other.reports.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(first.reports[i].ToJson(), again.reports[i].ToJson());
    EXPECT_EQ(first.framesPlayed, again.framesPlayed);
    EXPECT_NE(first.reports[1].ToJson() + std::to_string(first.framesPlayed),
              other.reports[1].ToJson() + std::to_string(other.framesPlayed));
}

TEST(AutopilotTest, AtItsBestThePilotOnlyDiesOnceTheTrackRunsAtTheLaterZonesSpeed) {
    // The early zones leave an easy way through every row; only the later, faster ones can beat a
    // player who makes no mistakes.
    for (const std::uint32_t seed : {7u, 8u, 9u}) {
        SCOPED_TRACE(seed);
        const Session session = Play(seed, 2, Skill{}, 2 * kTenMinutes);
        // Read after a session has set up the game's asset loaders.
        const auto streets = engine::Resources::Load<Zone>("Zone_Glimmerton_Streets");
        ASSERT_NE(streets, nullptr) << "assets/data/Zone_Glimmerton_Streets.json";
        ASSERT_EQ(session.reports.size(), 2u);
        ASSERT_EQ(session.speedAtEnd.size(), 2u);
        EXPECT_GT(session.speedAtEnd[1], streets->StartSpeed()) << "died after " << session.reports[1].distance;
    }
}

TEST(AutopilotTest, AWeakerPilotDiesSooner) {
    const Session strong = Play(9, 3, Skill{2, 0.05f}, 6 * kTenMinutes);
    const Session weak = Play(9, 3, Skill{10, 0.4f}, 6 * kTenMinutes);
    ASSERT_EQ(strong.reports.size(), 3u);
    ASSERT_EQ(weak.reports.size(), 3u);
    double strongSeconds = 0.0;
    double weakSeconds = 0.0;
    for (std::size_t i = 1; i < 3; ++i) {
        strongSeconds += strong.reports[i].seconds;
        weakSeconds += weak.reports[i].seconds;
    }
    EXPECT_GT(strongSeconds, weakSeconds);
}

// A profile past the tutorial with `coins` in the wallet.
void Veteran(int coins) {
    PlayerManager* profile = PlayerManager::Instance();
    ASSERT_NE(profile, nullptr);
    profile->IsTutorialComplete = true;
    profile->SetCoin(coins);
}

TEST(AutopilotTest, OnceARunPaysForTheSecondWorldThePilotGoesHomeBuysItAndPlaysThere) {
    const Session session = Play(6, 3, kFair, 3 * kTenMinutes, [] { Veteran(4990); });
    ASSERT_EQ(session.reports.size(), 3u);
    const RunReport& first = session.reports[0];
    ASSERT_GE(first.coins, 10) << "the first run should have paid the last coins of the price";
    EXPECT_EQ(first.world, "Glimmerton");
    EXPECT_FALSE(first.burrowbyParkOwned);
    const RunReport& second = session.reports[1];
    EXPECT_EQ(second.world, "BurrowbyPark");
    EXPECT_TRUE(second.burrowbyParkOwned);
    // The price came off the wallet, the runs' coins went on.
    EXPECT_EQ(second.wallet, 4990 + first.coins - 5000 + second.coins);
    EXPECT_EQ(session.reports[2].world, "BurrowbyPark") << "both ladders at rank 1: the pilot stays";
}

TEST(AutopilotTest, WithBothWorldsOwnedThePilotPlaysTheLadderThatIsBehind) {
    const Session session = Play(6, 2, kFair, 2 * kTenMinutes, [] {
        Veteran(0);
        PlayerManager::Instance()->PurchaseBurrowbyPark();
        ChallengeManager::Instance()->SetChallengeRank(2);
    });
    ASSERT_EQ(session.reports.size(), 2u);
    for (const RunReport& report : session.reports) {
        EXPECT_EQ(report.world, "BurrowbyPark");
        EXPECT_EQ(report.glimmertonRank, 2);
    }
}

TEST(AutopilotTest, TheReportTalliesEveryRunEventWhetherAChallengeAskedForItOrNot) {
    const Session session = Play(5, 2, kFair, 2 * kTenMinutes);
    ASSERT_EQ(session.reports.size(), 2u);
    const RunReport& ordinary = session.reports[1];
    const auto count = [&](ChallengeAttribute attr) { return ordinary.counts[static_cast<std::size_t>(attr)]; };
    EXPECT_EQ(count(ChallengeAttribute::Distance), ordinary.distance);
    EXPECT_EQ(count(ChallengeAttribute::CollectCoin), ordinary.coins);
    // The first group asks for no score, yet every distance unit and every pickup raised it.
    EXPECT_GT(count(ChallengeAttribute::Score), ordinary.distance);
    const nlohmann::json parsed = nlohmann::json::parse(ordinary.ToJson());
    EXPECT_EQ(parsed["counts"]["Distance"].get<int>(), ordinary.distance);
    EXPECT_EQ(parsed["ranks"]["Glimmerton"].get<int>(), 1);
    EXPECT_FALSE(parsed["counts"].contains("ComingSoon")) << "only what happened is listed";
}

}  // namespace
