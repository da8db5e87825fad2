/*
 * Drives one ChallengeManager through its public calls and checks records, ranks, signals and the
 * saved keys. Counts come in through IncrementChallengeAttribute or SetChallengeAttribute, reach
 * the matching records of the current world and raise a signal when a target is met; once all
 * three records are complete the rank may go up. Tests share the preference store with the
 * manager, and the usual order is to set the ladders, write keys, load, count and serialize.
 * Unless a test builds its own, the small ladder asks for 3 jumps, 10 coins and a distance of 100.
 */
#include "ChallengeTestSupport.h"

#include "support/AllocationCounter.h"

using challengetest::ChallengeFixture;
using challengetest::Recorder;
using A = ChallengeAttribute;

namespace {

class ChallengeManagerTest : public ChallengeFixture {
protected:
    // Keeps the address of each completed record, so a test can check which slot fired as well as
    // how often. The connection is held by the fixture for the rest of the test.
    void ListenForCompletions() {
        connection = manager->OnWillCompleteChallenge.Connect(
            [this](const ChallengeRecord& record) { completed.push_back(&record); });
    }
    engine::Connection connection;
    std::vector<const ChallengeRecord*> completed;
};

// Starting from a stored 1, the second jump reaches the target of 3 and raises the signal; a
// further jump changes neither the count nor the number of signals.
TEST_F(ChallengeManagerTest, CountingStopsOnTheTargetAndCompletesOnce) {
    engine::Prefs::Store().SetInt(SaveKeys::PREFS_CHALLENGE_PROGRESS_1, 1);
    LoadFromStore();
    ListenForCompletions();
    manager->IncrementChallengeAttribute(A::Jump, 1);
    EXPECT_TRUE(completed.empty());
    manager->IncrementChallengeAttribute(A::Jump, 1);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], &Record(0));
    manager->IncrementChallengeAttribute(A::Jump, 1);
    EXPECT_EQ(Record(0).Progress(), 3);
    EXPECT_EQ(completed.size(), 1u);

    // A big step past the target lands exactly on it.
    engine::Prefs::Store().SetInt(SaveKeys::PREFS_CHALLENGE_PROGRESS_3, 95);
    LoadFromStore();
    // 95 + 10 would be 105, past the target of 100.
    manager->IncrementChallengeAttribute(A::Distance, 10);
    EXPECT_EQ(Record(2).Progress(), 100);
    EXPECT_TRUE(Record(2).IsComplete());
}

TEST_F(ChallengeManagerTest, OnlyTheCurrentWorldsMatchingRecordsAdvance) {
    auto ladder = challengetest::SmallLadder();
    // Slots 1 and 3 now both ask for jumps, so one report has to advance two records.
    ladder[0].challenge3 = challengetest::Make(A::Jump, ChallengeContext::MultipleRuns, 5);
    manager->SetLadders(ladder, challengetest::SmallLadder());
    manager->IncrementChallengeAttribute(A::Jump, 2);
    EXPECT_EQ(Record(0).Progress(), 2);
    EXPECT_EQ(Record(1).Progress(), 0);
    EXPECT_EQ(Record(2).Progress(), 2);
    // The other world has the usual ladder with a jump challenge of its own, which must not move
    // while its world is not the current one.
    EXPECT_EQ(manager->GetWorldChallenges(ChallengeWorld::BurrowbyPark).activeChallenges[0]->Progress(), 0);
    manager->IncrementChallengeAttribute(A::Jump, -1);  // a negative report lowers progress
    EXPECT_EQ(Record(0).Progress(), 1);
    manager->IncrementChallengeAttribute(A::Boost, 1);  // nobody asks for boosts
    EXPECT_EQ(Record(0).Progress(), 1);
}

TEST_F(ChallengeManagerTest, SteadyCountingAllocatesNothing) {
    auto* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    // A started game is present, so each count also passes the check for a tutorial run, as it
    // would in play.
    game->StartGame();
    auto ladder = challengetest::SmallLadder();
    // A target of a million keeps the record open through all the calls, so no completion falls
    // into the measured part.
    ladder[0].challenge3 = challengetest::Make(A::Distance, ChallengeContext::MultipleRuns, 1000000);
    manager->SetLadders(ladder, ladder);
    // One count ahead of the measurement, so that one-time work is not charged to the steady
    // state. It is also why the record ends at 1001 and not 1000.
    manager->IncrementChallengeAttribute(A::Distance, 1);
    const AllocationCounter allocations;
    for (int i = 0; i < 1000; ++i) {
        manager->IncrementChallengeAttribute(A::Distance, 1);
        manager->IncrementChallengeAttribute(A::Score, 1);  // asked for by no record
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(Record(2).Progress(), 1001);
}

// What a completion in a run shows was made ahead (its text as its group became active, its icon as
// the save loaded): the completion itself allocates nothing.
TEST_F(ChallengeManagerTest, ACompletionShowsTextsMadeAheadWithoutAHeapCall) {
    auto ladder = challengetest::SmallLadder();
    // With the number put in, the text is 36 characters long, more than common string
    // implementations hold without the heap. Building it only at completion would therefore show
    // up as an allocation.
    ladder[0].challenge1 = std::make_shared<const Challenge>("Jump over {target} things in one single run",
                                                             ChallengeContext::SingleRun, A::Jump, 2);
    manager->SetLadders(ladder, ladder);
    LoadFromStore();  // as the game loads its save: the current world's icons are read then
    std::size_t shownLength = 0;
    bool iconShown = false;
    // Notes just the length and whether there is an icon, because copying the text here would
    // allocate inside the measured part.
    connection = manager->OnWillCompleteChallenge.Connect([&](const ChallengeRecord& record) {
        shownLength = record.Description().size();
        iconShown = record.Icon() != nullptr;
    });
    // The first of two jumps is made before the counter exists, so only the completing one is
    // measured.
    manager->IncrementChallengeAttribute(A::Jump, 1);
    const AllocationCounter allocations;
    manager->IncrementChallengeAttribute(A::Jump, 1);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(Record(0).Description(), "Jump over 2 things in one single run");
    EXPECT_EQ(shownLength, Record(0).Description().size());
    EXPECT_TRUE(iconShown);
}

// The call reports a total, not a step, so a lower value is ignored. Unlike counting, it may go
// past the target: 12 stays 12 for a target of 10. Once complete, the record ignores even the
// higher 20.
TEST_F(ChallengeManagerTest, SetAttributeOnlyRaisesAndDoesNotClamp) {
    ListenForCompletions();
    manager->SetChallengeAttribute(A::CollectCoin, 4);
    manager->SetChallengeAttribute(A::CollectCoin, 2);
    EXPECT_EQ(Record(1).Progress(), 4);
    manager->SetChallengeAttribute(A::CollectCoin, 12);
    EXPECT_EQ(Record(1).Progress(), 12);
    EXPECT_EQ(completed.size(), 1u);
    manager->SetChallengeAttribute(A::CollectCoin, 20);  // complete records are left alone
    EXPECT_EQ(Record(1).Progress(), 12);
}

TEST_F(ChallengeManagerTest, ATutorialRunCountsNothing) {
    auto* profile = engine::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    // Has to be set before StartGame, which is when the run reads the flag.
    profile->IsTutorialComplete = false;
    auto* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->StartGame();
    ASSERT_TRUE(game->IsTutorialRun()) << "the run must read the profile's tutorial flag at its start";
    manager->IncrementChallengeAttribute(A::Jump, 3);
    manager->SetChallengeAttribute(A::CollectCoin, 10);
    EXPECT_EQ(Record(0).Progress(), 0);
    EXPECT_EQ(Record(1).Progress(), 0);
}

// At the end of a run an unfinished single-run count goes back to 0, while a finished one or a
// count over several runs stays. The previous progress is then brought level, so the next run
// starts with nothing left to animate.
TEST_F(ChallengeManagerTest, EndOfRunKeepsOnlyWhatTheContextAllows) {
    struct Case {
        ChallengeContext context;
        int32_t progress;
        int32_t after;
    };
    const Case cases[] = {
        {ChallengeContext::SingleRun, 7, 0},
        {ChallengeContext::MultipleRuns, 7, 7},
        {ChallengeContext::SingleRun, 10, 10},
    };
    std::vector<ChallengeRankGroup> ladder(1);
    ladder[0].challenge1 = challengetest::Make(A::Jump, cases[0].context, 10);
    ladder[0].challenge2 = challengetest::Make(A::Jump, cases[1].context, 10);
    ladder[0].challenge3 = challengetest::Make(A::Jump, cases[2].context, 10);
    manager->SetLadders(ladder, ladder);
    // Set directly, because the three records ask for the same attribute and one report would move
    // them all alike.
    for (size_t i = 0; i < 3; ++i) manager->CurrentWorld().activeChallenges[i]->SetProgress(cases[i].progress);

    manager->UpdateChallengesPreviousProgress();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Record(i).Progress(), cases[i].after) << i;
        EXPECT_EQ(Record(i).PrevProgress(), Record(i).Progress()) << i;
    }
}

// The overall rank is 1 plus the rank-ups made in either world: 1 + 1 + 1 = 3 here, although each
// world is only at rank 2.
TEST_F(ChallengeManagerTest, OverallRankCountsTheRankUpsOfBothWorlds) {
    auto* recorder = engine::GameObject::Create("Recorder")->AddComponent<Recorder>();
    recorder->Observe(*manager, "ChallengeRank");
    recorder->Observe(*manager, "NextChallengeRank");
    EXPECT_EQ(manager->ChallengeRank(), 1);
    EXPECT_EQ(manager->NextChallengeRank(), 2);

    manager->IncrementChallengeRank();
    manager->ToggleWorld();
    manager->IncrementChallengeRank();
    EXPECT_EQ(manager->ChallengeRank(), 3);
    EXPECT_EQ(manager->NextChallengeRank(), 4);
    // Two notices for each rank-up and none for the world change between them, so entries 2 and 3
    // belong to the second rank-up.
    ASSERT_EQ(recorder->changes.size(), 4u);
    EXPECT_EQ(recorder->changes[2].key, "ChallengeRank");
    EXPECT_EQ(recorder->changes[2].oldValue, Vellicor::KVOValue(2));
    EXPECT_EQ(recorder->changes[2].newValue, Vellicor::KVOValue(3));
    EXPECT_EQ(recorder->changes[3].key, "NextChallengeRank");
    EXPECT_EQ(recorder->changes[3].oldValue, Vellicor::KVOValue(3));
    EXPECT_EQ(recorder->changes[3].newValue, Vellicor::KVOValue(4));
}

TEST_F(ChallengeManagerTest, RankUpPaysTheNextGroupAndReportsItsAchievement) {
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) manager->IncrementChallengeAttribute(A::Jump, 1);
    manager->IncrementChallengeAttribute(A::CollectCoin, 10);
    // Jumps and coins are done and the distance is not, so two records of three are complete.
    EXPECT_FLOAT_EQ(manager->ChallengeRankProgress(), 2.0f / 3.0f);
    EXPECT_FALSE(manager->ShouldRankUp());
    manager->IncrementChallengeAttribute(A::Distance, 100);
    EXPECT_TRUE(manager->ShouldRankUp());
    EXPECT_EQ(manager->ChallengeRankReward(), 200);  // the second group's

    manager->IncrementChallengeRank();
    EXPECT_EQ(manager->CurrentWorld().rank, 2);
    EXPECT_FLOAT_EQ(manager->ChallengeRankProgress(), 0.0f);
    // The records now belong to the second group and start from nothing.
    EXPECT_EQ(Record(0).Progress(), 0);
    EXPECT_FALSE(log.Contains("Successfully reported progress"));  // answered on a later frame
    Frame();
    EXPECT_TRUE(log.Contains("Successfully reported progress"));
    // The id carries the rank just reached, written with two digits.
    EXPECT_TRUE(Achievements::IsEarned("challenge_rank_02"));
}

// Rank progress is that of the current world, so it drops to 0 on the way to the second world and
// comes back as 1/3. Each toggle raises one event.
TEST_F(ChallengeManagerTest, ToggleWorldSwitchesAndRaisesWorldChange) {
    auto* recorder = engine::GameObject::Create("Recorder")->AddComponent<Recorder>();
    recorder->Listen(Events::WorldChange);
    manager->IncrementChallengeAttribute(A::Jump, 3);  // Glimmerton at 1/3
    manager->ToggleWorld();
    EXPECT_EQ(manager->World(), ChallengeWorld::BurrowbyPark);
    EXPECT_FLOAT_EQ(manager->ChallengeRankProgress(), 0.0f);
    manager->ToggleWorld();
    EXPECT_EQ(manager->World(), ChallengeWorld::Glimmerton);
    EXPECT_FLOAT_EQ(manager->ChallengeRankProgress(), 1.0f / 3.0f);
    EXPECT_EQ(recorder->events, 2);
}

TEST_F(ChallengeManagerTest, TheLastGroupNeverRanksUp) {
    engine::LogCapture log;
    // The small ladder has three groups, so this is the last one.
    manager->SetChallengeRank(3);
    for (int i = 0; i < 3; ++i) manager->IncrementChallengeAttribute(A::Jump, 1);
    manager->IncrementChallengeAttribute(A::CollectCoin, 10);
    manager->IncrementChallengeAttribute(A::Distance, 100);
    EXPECT_FLOAT_EQ(manager->ChallengeRankProgress(), 1.0f);
    // The bar may be full, but there is no group to move on to, and with no next group there is no
    // reward either.
    EXPECT_FALSE(manager->ShouldRankUp());
    EXPECT_EQ(manager->ChallengeRankReward(), 0);

    // Called although ShouldRankUp said no: the manager must refuse by itself, keep the rank and
    // the finished records, and log the reason.
    manager->IncrementChallengeRank();
    Frame();
    EXPECT_EQ(manager->CurrentWorld().rank, 3);
    EXPECT_EQ(manager->ChallengeRank(), 3);
    EXPECT_TRUE(Record(0).IsComplete());
    // Still empty although the rank was set to 3 above, so setting a rank directly reports no
    // achievement.
    EXPECT_TRUE(Achievements::Earned().empty());
    EXPECT_TRUE(log.Contains("last group"));
}

TEST_F(ChallengeManagerTest, PlaceholderChallengesCannotBeCompleted) {
    manager->SetLadders(challengetest::SmallLadder(1), {});  // the second world gets one placeholder group
    manager->ToggleWorld();
    ASSERT_EQ(Record(0).Attribute(), A::ComingSoon);
    manager->IncrementChallengeAttribute(A::ComingSoon, 5);
    manager->SetChallengeAttribute(A::ComingSoon, 5);
    EXPECT_FALSE(Record(0).IsComplete());
    EXPECT_FALSE(manager->ShouldRankUp());
}

// A stored rank is held between 1 and the number of groups, and a stored count between 0 and the
// target. Rank 10000 becomes 3 and progress -40 becomes 0.
TEST_F(ChallengeManagerTest, OutOfRangeRanksAndProgressAreClamped) {
    struct Case {
        int32_t storedRank;
        int32_t storedProgress;
        int32_t rank;
        int32_t progress;
    };
    const Case cases[] = {{0, 2, 1, 2}, {10000, 1, 3, 1}, {-5, -40, 1, 0}, {2, 50, 2, 3}};
    for (const Case& c : cases) {
        // A new capture for each case, so warnings from one do not count for the next.
        engine::LogCapture log;
        engine::Prefs::Store().SetInt(SaveKeys::PREFS_CHALLENGE_RANK_GLIMMERTON, c.storedRank);
        engine::Prefs::Store().SetInt(SaveKeys::PREFS_CHALLENGE_PROGRESS_1, c.storedProgress);
        LoadFromStore();
        EXPECT_EQ(manager->CurrentWorld().rank, c.rank) << c.storedRank;
        EXPECT_EQ(manager->ChallengeRank(), c.rank) << c.storedRank;
        EXPECT_EQ(Record(0).Progress(), c.progress) << c.storedProgress;
        // A count above the target, such as 50 for 3, is cut down without a warning; a rank out of
        // range or a negative count is worth one.
        const bool bad = c.storedRank != c.rank || c.storedProgress < 0;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) > 0, bad) << c.storedRank << " " << c.storedProgress;
    }
    manager->SetChallengeRank(99);
    EXPECT_EQ(manager->CurrentWorld().rank, 3);
    manager->SetChallengeRank(0);
    EXPECT_EQ(manager->CurrentWorld().rank, 1);
}

// A ladder that did not load, or one shorter than the saved rank, must not cost the rank: that
// world's keys are read but never written, while the other world saves as usual.
TEST_F(ChallengeManagerTest, AWorldWithoutItsLadderKeepsItsSavedKeys) {
    struct Case {
        const char* name;
        std::vector<ChallengeRankGroup> burrowby;
    };
    // Without this rule the saved rank of 12 would be clamped to what the ladder offers, and the
    // next save would write that smaller number over it.
    const Case cases[] = {{"no ladder", {}}, {"two groups for a saved rank of 12", challengetest::SmallLadder(2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->SetLadders(challengetest::SmallLadder(), c.burrowby);
        engine::KeyValueStore& store = engine::Prefs::Store();
        store.SetInt(SaveKeys::PREFS_CHALLENGE_RANK_GLIMMERTON, 2);
        store.SetInt(SaveKeys::PREFS_CHALLENGE_RANK_BURROWBY_PARK, 12);
        store.SetInt(SaveKeys::PREFS_CHALLENGE_PROGRESS_BP_2, 7);
        engine::LogCapture log;
        LoadFromStore();
        // One message for the world whose ladder falls short, none for the other.
        EXPECT_EQ(log.CountContaining("kept as saved"), 1);
        manager->IncrementChallengeRank();  // Glimmerton, the current world: 2 -> 3
        Vellicor::PrefsSerializer prefs;
        manager->Serialize(prefs);
        EXPECT_EQ(store.GetInt(SaveKeys::PREFS_CHALLENGE_RANK_GLIMMERTON), 3);
        EXPECT_EQ(store.GetInt(SaveKeys::PREFS_CHALLENGE_RANK_BURROWBY_PARK), 12);
        EXPECT_EQ(store.GetInt(SaveKeys::PREFS_CHALLENGE_PROGRESS_BP_2), 7);
    }
}

// The request goes out on reaching the configured rank: nothing on 1 to 2, one request on 2 to 3.
// With -1 the switch is off, so being set to rank 3 adds none.
TEST_F(ChallengeManagerTest, SwitchesToSecondarySegmentsFromTheConfiguredRank) {
    int requests = 0;
    auto connection = manager->OnlyUseSecondariesRequested.Connect([&requests] { ++requests; });
    manager->SetSwitchToSecondaryOnRank(3);
    manager->IncrementChallengeRank();
    EXPECT_EQ(requests, 0);
    manager->IncrementChallengeRank();
    EXPECT_EQ(requests, 1);
    manager->SetSwitchToSecondaryOnRank(-1);
    manager->SetChallengeRank(3);
    EXPECT_EQ(requests, 1);
}

TEST_F(ChallengeManagerTest, ALaterCopyRemovesItselfAndTheFirstStays) {
    engine::LogCapture log;
    auto* copy = engine::GameObject::Create("ChallengeManager")->AddComponent<ChallengeManager>();
    // Destruction waits for the end of the frame, so the copy still exists here; the Ref turns
    // null once it is gone. The first manager must be the instance before and after.
    engine::Ref<ChallengeManager> copyRef(copy);
    EXPECT_EQ(ChallengeManager::Instance(), manager);
    EXPECT_TRUE(log.Contains("already exists"));
    Frame();
    EXPECT_EQ(copyRef.Get(), nullptr);
    EXPECT_EQ(ChallengeManager::Instance(), manager);
}

TEST_F(ChallengeManagerTest, SaveAndLoadKeepBothWorldsAndStartInTheFirst) {
    manager->IncrementChallengeRank();
    manager->IncrementChallengeAttribute(A::CollectCoin, 2);
    manager->ToggleWorld();
    manager->IncrementChallengeAttribute(A::CollectCoin, 7);
    Vellicor::PrefsSerializer prefs;
    manager->Serialize(prefs);

    auto& store = engine::Prefs::Store();
    // The defaults given here differ from the expected values, so a key that was not written fails
    // the check.
    EXPECT_EQ(store.GetInt(SaveKeys::PREFS_CHALLENGE_RANK_GLIMMERTON, 0), 2);
    EXPECT_EQ(store.GetInt(SaveKeys::PREFS_CHALLENGE_PROGRESS_2, -1), 2);
    EXPECT_EQ(store.GetInt(SaveKeys::PREFS_CHALLENGE_RANK_BURROWBY_PARK, 0), 1);
    EXPECT_EQ(store.GetInt(SaveKeys::PREFS_CHALLENGE_PROGRESS_BP_2, -1), 7);

    manager->SetLadders(challengetest::SmallLadder(), challengetest::SmallLadder());
    LoadFromStore();
    // The save was made in the second world, yet a load starts in the first: the current world is
    // not kept.
    EXPECT_EQ(manager->World(), ChallengeWorld::Glimmerton);
    // One rank-up in the first world and none in the second give 1 + 1 + 0 = 2.
    EXPECT_EQ(manager->ChallengeRank(), 2);
    EXPECT_EQ(Record(1).Progress(), 2);
    EXPECT_EQ(manager->GetWorldChallenges(ChallengeWorld::BurrowbyPark).activeChallenges[1]->Progress(), 7);
}

// What the store keeps of each record after a save: an unfinished single-run count never, so a
// save mid-run or on the end screen cannot carry it into the next run.
TEST_F(ChallengeManagerTest, TheStoreNeverKeepsAnUnfinishedSingleRunCount) {
    struct Case {
        ChallengeContext context;
        int32_t progress;
        int32_t stored;
    };
    const Case cases[] = {
        {ChallengeContext::SingleRun, 68, 0},     // "Collect 70 coins in one run" with 68
        {ChallengeContext::MultipleRuns, 68, 68},
        {ChallengeContext::SingleRun, 70, 70},    // complete within the run
    };
    std::vector<ChallengeRankGroup> ladder(2);
    ladder[0].challenge1 = challengetest::Make(A::CollectCoin, cases[0].context, 70);
    ladder[0].challenge2 = challengetest::Make(A::Jump, cases[1].context, 70);
    ladder[0].challenge3 = challengetest::Make(A::Distance, cases[2].context, 70);
    // The second group shares the first one's challenge objects.
    ladder[1] = ladder[0];
    manager->SetLadders(ladder, ladder);
    // Counted through the normal calls, with a different attribute for each slot so that no report
    // touches two records.
    manager->IncrementChallengeAttribute(A::CollectCoin, cases[0].progress);
    manager->IncrementChallengeAttribute(A::Jump, cases[1].progress);
    manager->IncrementChallengeAttribute(A::Distance, cases[2].progress);

    Vellicor::PrefsSerializer prefs;
    manager->Serialize(prefs);
    const std::string_view keys[] = {SaveKeys::PREFS_CHALLENGE_PROGRESS_1, SaveKeys::PREFS_CHALLENGE_PROGRESS_2,
                                     SaveKeys::PREFS_CHALLENGE_PROGRESS_3};
    // Saving decides what goes into the store and leaves the records in memory alone, so the two
    // are checked side by side.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(engine::Prefs::Store().GetInt(keys[i], -1), cases[i].stored) << keys[i];
        EXPECT_EQ(Record(i).Progress(), cases[i].progress) << "the end screen still shows the run's count " << i;
    }

    // Killed on the end screen, then a new run: two more coins must not finish the challenge.
    LoadFromStore();
    // Had the 68 been stored, 68 + 2 would reach the target of 70; after a load from 0 the count
    // is just 2.
    manager->IncrementChallengeAttribute(A::CollectCoin, 2);
    EXPECT_FALSE(Record(0).IsComplete());
    EXPECT_EQ(Record(0).Progress(), 2);
}

// The sum must be limited before it can overflow: INT32_MAX - 5 + 100 does not fit into 32 bits
// and has to end at INT32_MAX, which is also the target here.
TEST_F(ChallengeManagerTest, CountsSaturateAtTheIntegerLimit) {
    std::vector<ChallengeRankGroup> ladder(1);
    ladder[0].challenge1 = challengetest::Make(A::CollectCoin, ChallengeContext::MultipleRuns, INT32_MAX);
    ladder[0].challenge2 = challengetest::Make(A::Jump, ChallengeContext::MultipleRuns, 10);
    ladder[0].challenge3 = challengetest::Make(A::Jump, ChallengeContext::MultipleRuns, 10);
    manager->SetLadders(ladder, ladder);
    // Set directly to a point five short of the limit.
    manager->CurrentWorld().activeChallenges[0]->SetProgress(INT32_MAX - 5);
    manager->IncrementChallengeAttribute(A::CollectCoin, 100);
    EXPECT_EQ(Record(0).Progress(), INT32_MAX);
    EXPECT_TRUE(Record(0).IsComplete()) << "a wrapped sum would have gone negative";
}

// A rank clamped onto the placeholder group over stored progress: "coming soon" never shows as done.
TEST_F(ChallengeManagerTest, PlaceholdersLoadedOverStoredProgressStayIncomplete) {
    std::vector<ChallengeRankGroup> ladder = challengetest::SmallLadder(2);
    ladder.push_back(ChallengeRankGroup::Placeholder());
    manager->SetLadders(ladder, ladder);
    // Rank 99 is clamped to 3, the placeholder group that was just appended.
    engine::Prefs::Store().SetInt(SaveKeys::PREFS_CHALLENGE_RANK_GLIMMERTON, 99);
    for (const std::string_view key : {SaveKeys::PREFS_CHALLENGE_PROGRESS_1, SaveKeys::PREFS_CHALLENGE_PROGRESS_2,
                                       SaveKeys::PREFS_CHALLENGE_PROGRESS_3}) {
        engine::Prefs::Store().SetInt(key, 5);
    }
    LoadFromStore();
    ASSERT_EQ(manager->CurrentWorld().rank, 3);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(Record(i).Attribute(), A::ComingSoon) << i;
        EXPECT_FALSE(Record(i).IsComplete()) << i;
        // The stored 5 is dropped for a placeholder, from the current and from the previous
        // progress, so there is nothing to count up or to show as complete.
        EXPECT_EQ(Record(i).Progress(), 0) << i;
        EXPECT_EQ(Record(i).PrevProgress(), 0) << i;
    }
    EXPECT_FLOAT_EQ(manager->ChallengeRankProgress(), 0.0f);
    EXPECT_FALSE(manager->ShouldRankUp());
}

}  // namespace
