/*
 * Runs a SegmentManager over small made-up zones and checks which templates are live, how fast the
 * track goes and which events it raises. A test builds its zones and a manager, steps one frame so
 * that the first three segments are laid, sets the game status to running and then steps until the
 * state it wants comes up. The track slides toward negative z under a runner that stays put, in
 * segments of 72 units and frames of 0.02 seconds. The game status, the event manager and the
 * manager's single instance are shared, so a test that needs several managers drops one before
 * making the next.
 */
#include "TrackFixture.h"

#include "support/AllocationCounter.h"

namespace {

// Counts "SegmentAdded" deliveries.
class AddedProbe : public engine::Component {
    LANES_COMPONENT(AddedProbe)
public:
    int calls = 0;
    void OnAdded() { ++calls; }
    // Listening begins on the probe's first frame and not when it is added, so a test has to step
    // once before the events it wants counted.
    void Start() override {
        EventManager::StartListening(Events::SegmentAdded, EventHandler::Bind(this, &AddedProbe::OnAdded));
    }
};

class SegmentManagerTest : public TrackFixture {
protected:
    // Zone "First": SegA then SegB at speed 10; zone "Second": SegC (random) at speed 20, for ever.
    SegmentManager* MakeTwoZoneTrack() {
        // With random choice off the templates come in the order listed, one per segment, so the
        // zone is over after SegB.
        first = MakeZone("First", {{"segmentCount", 2}, {"randomizeSegments", false}, {"startSpeed", 10},
                                   {"primarySegmentTemplates", {"SegA", "SegB"}}});
        // A segmentCount of 0 means the zone has no end, which keeps the track supplied however
        // long a test runs.
        second = MakeZone("Second", {{"segmentCount", 0}, {"startSpeed", 20}, {"primarySegmentTemplates", {"SegC"}}});
        WorldZone world = World({first, second});
        world.boostTransitionZone = MakeZone("Landing", {{"primarySegmentTemplates", {"Land"}}});
        return MakeManager({world});
    }

    // Kept so that tests can compare a segment's zone by pointer.
    std::shared_ptr<Zone> first, second;
};

TEST_F(SegmentManagerTest, StreamsThreeSegmentsDroppingTheOldestAndRampingIntoTheNextZone) {
    SegmentManager* track = MakeTwoZoneTrack();
    auto* speedLines = engine::GameObject::Create("SpeedLines");
    track->speedParticles = speedLines;
    std::vector<std::string> changes;
    // Connected before the first frame, so that the change to the very first segment is recorded
    // too.
    engine::Connection changed =
        track->CurrentSegmentDidChange.Connect([&](Segment& s) { changes.push_back(TemplateOf(&s)); });
    Frame();

    EXPECT_EQ(LiveTemplates(*track), (std::vector<std::string>{"SegA", "SegB", "SegC"}));
    EXPECT_FLOAT_EQ(track->CurrentSpeed(), 10.0f) << "the scene's first speed is set at once";
    // This is the zone new segments are drawn from, not the one under the runner, who is still on
    // SegA of the first zone.
    EXPECT_EQ(track->CurrentZone(), second);
    const auto& live = track->CurrentSegments();
    // Two segments of 72 units lie before it.
    EXPECT_FLOAT_EQ(live[2].Get()->transform().localPosition().z, 144.0f);
    EXPECT_EQ(live[2].Get()->ZoneSegmentIndex(), 0) << "first segment of the second zone";
    EXPECT_EQ(live[0].Get()->GetZone(), first);
    EXPECT_EQ(live[2].Get()->GetZone(), second) << "the zone advanced when SegB made its count";

    // Not running: nothing moves.
    Frames(10);
    EXPECT_FLOAT_EQ(track->segmentParent->position().z, 0.0f);

    game->currentGameStatus = GameStatus::running;
    Frames(10);
    // Ten frames of 0.02 s at speed 10 make 2 units, and the track moves toward negative z.
    EXPECT_NEAR(track->segmentParent->position().z, -2.0f, 1e-3f);

    // Held as a Ref so that the test can ask later whether the segment still exists.
    const engine::Ref<Segment> oldest = live[0].Get();
    ASSERT_TRUE(RunUntil([&] { return TemplateOf(track->PlayerSegment()) == "SegB"; }));
    EXPECT_LT(track->segmentParent->position().z, -72.0f) << "dropped once wholly behind the runner";
    // A frame moves the track 0.2 units, so the drop must come within a few frames of the
    // segment's end.
    EXPECT_GT(track->segmentParent->position().z, -72.5f);
    EXPECT_EQ(LiveTemplates(*track), (std::vector<std::string>{"SegB", "SegC", "SegC"}));
    // Positions count from the track's parent and are not reset when a segment is dropped: the
    // fourth one lies at 3 x 72.
    EXPECT_FLOAT_EQ(track->CurrentSegments()[2].Get()->transform().localPosition().z, 216.0f);
    Frame();
    ASSERT_NE(oldest.Get(), nullptr) << "the dropped segment is kept for its template";
    EXPECT_FALSE(oldest.Get()->gameObject().activeInHierarchy());
    EXPECT_FALSE(oldest.Get()->transform().IsChildOf(*track->segmentParent)) << "and off the track";
    EXPECT_FLOAT_EQ(track->CurrentSpeed(), 10.0f) << "same zone, same speed";

    ASSERT_TRUE(RunUntil([&] { return TemplateOf(track->PlayerSegment()) == "SegC"; }));
    EXPECT_NEAR(track->CurrentSpeed(), 10.0f, 0.2f) << "entering a new zone ramps";
    Frames(50);
    // Fifty frames are one second, and the speed is halfway from 10 to 20. The ramp takes two
    // seconds in all, so the 60 frames that follow complete it.
    EXPECT_NEAR(track->CurrentSpeed(), 15.0f, 0.3f);
    EXPECT_FALSE(speedLines->activeSelf()) << "speed lines only above 15";
    Frames(60);
    EXPECT_FLOAT_EQ(track->CurrentSpeed(), 20.0f);
    EXPECT_TRUE(speedLines->activeSelf());
    game->currentGameStatus = GameStatus::paused;
    Frame();
    EXPECT_FALSE(speedLines->activeSelf()) << "and only while running";

    // The first segment counts as a change although the runner did not cross into it, and the
    // repeated SegC segments ahead have not been reached yet.
    EXPECT_EQ(changes, (std::vector<std::string>{"SegA", "SegB", "SegC"}));
    EXPECT_EQ(track->CurrentSegments().size(), 3u);
}

TEST_F(SegmentManagerTest, RaisesSegmentAddedForTheInitialSegmentsAndEachCycle) {
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<AddedProbe>();
    Frame();  // the probe listens before the manager exists
    SegmentManager* track = MakeTwoZoneTrack();
    Frame();
    // One event for each of the three segments laid at the start; dropping SegA below lays one
    // more and makes it four.
    EXPECT_EQ(probe->calls, 3);
    game->currentGameStatus = GameStatus::running;
    ASSERT_TRUE(RunUntil([&] { return TemplateOf(track->PlayerSegment()) == "SegB"; }));
    EXPECT_EQ(probe->calls, 4);
}

TEST_F(SegmentManagerTest, ZonesPlayWithTheTutorialZoneInsertedUntilTheTutorialIsComplete) {
    struct Row {
        bool tutorialComplete;
        std::vector<std::string> expected;
    };
    auto* profile = engine::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    // Still incomplete when the second zone ends, the tutorial zone comes once more.
    for (const Row& row : {Row{false, {"SegA", "Land", "SegB", "Land", "SegC"}},
                           Row{true, {"SegA", "SegB", "SegC", "SegC", "SegC"}}}) {
        SCOPED_TRACE(row.tutorialComplete ? "tutorial complete" : "tutorial incomplete");
        // The turn before leaves the game running, so it is put back before a new track is laid.
        game->currentGameStatus = GameStatus::pregame;
        // Set before the manager exists, because the zones for its first segments already depend
        // on it.
        profile->IsTutorialComplete = row.tutorialComplete;

        auto z0 = MakeZone("Z0", {{"segmentCount", 1}, {"primarySegmentTemplates", {"SegA"}}});
        auto z1 = MakeZone("Z1", {{"segmentCount", 1}, {"primarySegmentTemplates", {"SegB"}}});
        auto z2 = MakeZone("Z2", {{"segmentCount", 0}, {"primarySegmentTemplates", {"SegC"}}});
        auto tutorial = MakeZone("Tutorial", {{"segmentCount", 1}, {"primarySegmentTemplates", {"Land"}}});
        SegmentManager* track = MakeManager({World({z0, z1, z2}, tutorial)});
        std::vector<std::string> created;
        Frame();
        for (const auto& ref : track->CurrentSegments()) created.push_back(TemplateOf(ref.Get()));
        game->currentGameStatus = GameStatus::running;
        while (created.size() < row.expected.size()) {
            const Segment* newest = track->CurrentSegments().back().Get();
            // Dropping a segment lays one at the far end, so a new last segment means one more was
            // created. The limit of 1000 frames keeps a track that stands still from hanging the
            // test.
            for (int i = 0; i < 1000 && track->CurrentSegments().back().Get() == newest; ++i) Frame();
            created.push_back(TemplateOf(track->CurrentSegments().back().Get()));
        }
        EXPECT_EQ(created, row.expected);
        // A second manager would destroy itself while this one lives, so the next row needs it
        // gone.
        DropManager(track);
    }
}

TEST_F(SegmentManagerTest, BoostSectionLaysTrailsAndEndsInALandingSegment) {
    SegmentManager* track = MakeTwoZoneTrack();
    Frame();
    // A fresh scene begins counting at 12, so the three segments laid at once already take it past
    // the 14 a boost requires.
    EXPECT_TRUE(track->CanSpawnBoost()) << "12 + 3 segments in a fresh scene";
    game->currentGameStatus = GameStatus::running;
    ASSERT_TRUE(RunUntil([&] { return TemplateOf(track->PlayerSegment()) == "SegC"; }));
    Frames(120);  // speed settled at the second zone's 20

    // Recognises a trail by the name its clone carries below the segment; a null segment counts as
    // having none.
    const auto trailIn = [](const Segment* s) { return s && s->transform().Find("Trail(Clone)") != nullptr; };
    std::vector<const Segment*> seen;
    // There is no runner in this test to end the flight, so the listener does it when the landing
    // is reached.
    engine::Connection changed = track->CurrentSegmentDidChange.Connect([&](Segment& s) {
        seen.push_back(&s);
        if (s.IsBoostLandingSegment()) EventManager::TriggerEvent(Events::EndFlying);  // as the runner does
    });

    EventManager::TriggerEvent(Events::StartFlying);
    EXPECT_FLOAT_EQ(track->CurrentSpeed(), 15.0f) << "BoostFlySpeed, at once";
    EXPECT_FALSE(track->CanSpawnBoost());
    const auto& live = track->CurrentSegments();
    EXPECT_FALSE(trailIn(live[0].Get())) << "the runner's own segment gets no trail";
    EXPECT_TRUE(trailIn(live[1].Get()));
    EXPECT_TRUE(trailIn(live[2].Get()));
    const engine::Transform* trail = live[1].Get()->transform().Find("Trail(Clone)");
    EXPECT_FLOAT_EQ(trail->localPosition().y, 8.0f) << "BoostFlyHeight";

    ASSERT_TRUE(RunUntil([&] { return seen.size() == 1; }));
    EXPECT_TRUE(trailIn(track->CurrentSegments()[2].Get())) << "the next created segment still gets a trail";
    EXPECT_FLOAT_EQ(track->CurrentSpeed(), 15.0f) << "flying keeps the boost speed across segments";
    ASSERT_TRUE(RunUntil([&] { return seen.size() == 2; }));
    // The landing is laid when the runner enters the second segment after take-off, as the newest
    // of three. It is therefore two segments ahead, and the runner reaches it as the fourth.
    const Segment* landing = track->CurrentSegments()[2].Get();
    EXPECT_EQ(TemplateOf(landing), "Land");
    EXPECT_TRUE(landing->IsBoostLandingSegment());
    EXPECT_FALSE(trailIn(landing));
    EXPECT_EQ(landing->GetZone(), second) << "a landing keeps the current zone";

    ASSERT_TRUE(RunUntil([&] { return track->PlayerSegment() == landing; }));
    EXPECT_EQ(seen.size(), 4u) << "take-off segment, then BoostSegmentCount (4) segments to the landing";
    EXPECT_FALSE(track->IsBoostFlying());
    EXPECT_FLOAT_EQ(track->CurrentSpeed(), 20.0f) << "the landing zone's speed, at once";

    // 14 segments after the take-off, boosts may come again.
    ASSERT_TRUE(RunUntil([&] { return track->SegmentCountSinceBoost() == 13; }));
    EXPECT_FALSE(track->CanSpawnBoost());
    ASSERT_TRUE(RunUntil([&] { return track->SegmentCountSinceBoost() == 14; }));
    EXPECT_TRUE(track->CanSpawnBoost());
}

// Two segments already lie ahead at take-off, so the earliest landing is the next one created, the
// third after the runner's. A count of 1 cannot be met and is raised to 3.
TEST_F(SegmentManagerTest, ABoostSectionShorterThanTheLiveSegmentsIsRaisedToThemWithOneWarning) {
    UseConstants({{"boostSegmentCount", 1}});
    SegmentManager* track = MakeTwoZoneTrack();
    Frame();
    game->currentGameStatus = GameStatus::running;
    engine::LogCapture log;
    // The second flight starts from the first one's landing and shows that the warning is not
    // repeated.
    for (int flight = 0; flight < 2; ++flight) {
        std::vector<const Segment*> seen;
        const Segment* landing = nullptr;
        // The listener writes to locals of this loop turn, so its connection must not outlive
        // them.
        engine::Connection changed = track->CurrentSegmentDidChange.Connect([&](Segment& s) {
            seen.push_back(&s);
            if (s.IsBoostLandingSegment()) {
                landing = &s;
                EventManager::TriggerEvent(Events::EndFlying);
            }
        });
        EventManager::TriggerEvent(Events::StartFlying);
        ASSERT_TRUE(RunUntil([&] { return landing != nullptr; }, 5000)) << "flight " << flight << " never landed";
        EXPECT_EQ(seen.size(), 3u) << "the take-off segment's three followers, the last one the landing";
        EXPECT_FALSE(track->IsBoostFlying());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_NE(log.Entries()[0].text.find("boostSegmentCount 1"), std::string::npos) << log.Entries()[0].text;
    // The changed constants sit in a shared instance and in the resource cache; both are cleared
    // so that later tests do not see a boostSegmentCount of 1.
    GameConstants::ResetInstance();
    engine::Resources::ClearCache();
}

TEST_F(SegmentManagerTest, TutorialRewindHoldsThenRunsElevenUnitsBackAndPausesWithTheGame) {
    SegmentManager* track = MakeTwoZoneTrack();
    Frame();
    game->currentGameStatus = GameStatus::running;
    Frames(50);
    // The rewind is measured from here. Going back raises z, since running lowers it.
    const float before = track->segmentParent->position().z;

    track->Rewind();
    EXPECT_TRUE(track->IsRewinding());
    Frames(60);  // 1.2 s: held
    EXPECT_FLOAT_EQ(track->segmentParent->position().z, before);
    engine::Time::SetTimeScale(0.0f);
    // These 200 frames would be four seconds, longer than the whole rewind, if the time scale of 0
    // did not stop its clock.
    Frames(200);
    EXPECT_TRUE(track->IsRewinding()) << "a pause freezes the rewind";
    engine::Time::SetTimeScale(1.0f);
    Frames(30);  // 1.8 s: part way back
    const float partWay = track->segmentParent->position().z;
    EXPECT_GT(partWay, before + 1.0f);
    EXPECT_LT(partWay, before + 11.0f);
    // Unpaused frames add up to 60 + 30 + 23 = 113, or 2.26 seconds, by which time the rewind is
    // over.
    Frames(23);  // 2.26 s
    EXPECT_FALSE(track->IsRewinding());
    // The tolerance leaves room for about one frame of normal running after the rewind, 0.2 units
    // at speed 10.
    EXPECT_NEAR(track->segmentParent->position().z, before + 11.0f, 0.25f);
    EXPECT_FLOAT_EQ(track->CurrentSpeed(), 10.0f);
    const float resumed = track->segmentParent->position().z;
    Frames(10);
    EXPECT_NEAR(track->segmentParent->position().z, resumed - 2.0f, 1e-3f) << "runs on at the same speed";
}

TEST_F(SegmentManagerTest, WorldChangeRebuildsTheTrackFromTheOtherWorld) {
    auto* challengeObject = engine::GameObject::Create("ChallengeManager");
    auto* challenges = challengeObject->AddComponent<ChallengeManager>();
    auto* skyA = engine::GameObject::Create("SkylineA");
    auto* skyB = engine::GameObject::Create("SkylineB");

    WorldZone glimmerton = World({MakeZone("G", {{"startSpeed", 10}, {"primarySegmentTemplates", {"SegA"}}})});
    glimmerton.skyline = skyA;
    WorldZone burrowby = World({MakeZone("B", {{"startSpeed", 16}, {"primarySegmentTemplates", {"SegD"}}})});
    burrowby.skyline = skyB;
    SegmentManager* track = MakeManager({glimmerton, burrowby});
    int changes = 0;
    engine::Connection changed = track->CurrentSegmentDidChange.Connect([&](Segment&) { ++changes; });
    Frame();
    EXPECT_TRUE(skyA->activeSelf());
    EXPECT_FALSE(skyB->activeSelf());
    // A copy and not a reference, because the world change replaces the live list while the test
    // still needs the old entries.
    const std::vector<engine::Ref<Segment>> old = track->CurrentSegments();

    challenges->SetWorld(ChallengeWorld::BurrowbyPark);  // raises "WorldChange"
    // Checked without a frame in between: the new track has to be in place when SetWorld returns.
    EXPECT_EQ(LiveTemplates(*track), (std::vector<std::string>{"SegD", "SegD", "SegD"}));
    EXPECT_FALSE(skyA->activeSelf());
    EXPECT_TRUE(skyB->activeSelf());
    EXPECT_FLOAT_EQ(track->CurrentSegments()[0].Get()->transform().localPosition().z, 0.0f);
    // One change for the first segment of each track.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(track->CanSpawnBoost()) << "the count restarts from 0, not 12";
    EXPECT_EQ(track->SegmentCountSinceBoost(), 3);
    Frame();
    for (const auto& ref : old) {
        ASSERT_NE(ref.Get(), nullptr) << "the old world's segments are kept for their template";
        EXPECT_FALSE(ref.Get()->gameObject().activeInHierarchy()) << "and off the track";
    }
    // The segments are swapped at once but the speed is not: one frame after the change it has
    // just left 10. The hundred frames below cover the two-second ramp.
    EXPECT_GT(track->CurrentSpeed(), 10.0f);
    EXPECT_LT(track->CurrentSpeed(), 16.0f) << "ramps to the new world's speed";
    Frames(100);
    EXPECT_FLOAT_EQ(track->CurrentSpeed(), 16.0f);
}

TEST_F(SegmentManagerTest, AZoneWithoutTemplatesIsLoggedAndSkipped) {
    struct Row {
        const char* what;
        nlohmann::json broken;
        std::vector<std::string> expected;
    };
    // Each row breaks a zone in a different way. In the second one SegA fills the first of three
    // slots, no template is left for the next, and the track moves on to the good zone for the
    // remaining two.
    const Row rows[] = {
        {"random zone, no templates", {{"segmentCount", 2}}, {"SegB", "SegB", "SegB"}},
        {"ordered zone, fewer templates than segments",
         {{"segmentCount", 3}, {"randomizeSegments", false}, {"primarySegmentTemplates", {"SegA"}}},
         {"SegA", "SegB", "SegB"}},
        {"random zone of empty slots", {{"segmentCount", 2}, {"primarySegmentTemplates", {nullptr, nullptr}}},
         {"SegB", "SegB", "SegB"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new capture for each row, so a message from the row before cannot satisfy the check.
        engine::LogCapture log;
        SegmentManager* track = MakeManager(
            {World({MakeZone("Broken", row.broken), MakeZone("Good", {{"primarySegmentTemplates", {"SegB"}}})})});
        Frame();
        EXPECT_EQ(LiveTemplates(*track), row.expected);
        EXPECT_TRUE(log.Contains("Zone 'Broken' yields no segment template"));
        DropManager(track);
    }

    // A world with nothing to play gives up instead of looping.
    engine::LogCapture log;
    SegmentManager* track = MakeManager({World({MakeZone("Empty", {{"segmentCount", 0}})})});
    Frame();
    EXPECT_TRUE(track->CurrentSegments().empty());
    EXPECT_TRUE(log.Contains("Zone 'Empty' yields no segment template"));
    game->currentGameStatus = GameStatus::running;
    // Nothing is asserted after this; running with no segments just has to get through its frames.
    Frames(5);
}

TEST_F(SegmentManagerTest, SecondaryDrawsFollowTheProbabilityAndTheForcedSwitch) {
    // A probability of 1 sends each draw to the secondary templates, so SegA must not appear.
    auto mixed = MakeZone("Mixed", {{"probabilityOfSecondary", 1.0}, {"primarySegmentTemplates", {"SegA"}},
                                    {"secondarySegmentTemplates", {"SegD"}}});
    SegmentManager* track = MakeManager({World({mixed})});
    Frame();
    EXPECT_EQ(LiveTemplates(*track), (std::vector<std::string>{"SegD", "SegD", "SegD"}));

    // Starts after the first manager has laid its segments, so the count below covers the second
    // manager alone.
    engine::LogCapture log;
    auto noSecondaries = MakeZone("NoSecondaries", {{"primarySegmentTemplates", {"SegB"}}});
    DropManager(track);
    SegmentManager* forced = MakeManager({World({noSecondaries})});
    // Has to come before the first frame, because that is when the three segments are drawn.
    forced->OnlyUseSecondaries(true);
    Frame();
    EXPECT_EQ(LiveTemplates(*forced), (std::vector<std::string>{"SegB", "SegB", "SegB"}));
    // One message per draw: each of the three segments asks for a secondary, finds none and falls
    // back to SegB.
    EXPECT_EQ(log.CountContaining("Probability of using secondary segments is greater than 0, but none have been "
                                  "supplied"),
              3);
}

TEST_F(SegmentManagerTest, ASecondManagerDestroysItselfAndASteadyFrameAllocatesNothing) {
    SegmentManager* track = MakeTwoZoneTrack();
    auto* extra = engine::GameObject::Create("Extra");
    extra->AddComponent<SegmentManager>();
    Frame();
    EXPECT_EQ(SegmentManager::Instance(), track);
    // The whole object is gone and not just its component, and the first manager is still the
    // instance.
    EXPECT_EQ(engine::GameObject::Find("Extra"), nullptr);

    game->currentGameStatus = GameStatus::running;
    // Lets first-time work settle before counting. The 60 frames together move the track 12 units
    // at speed 10, well short of a 72-unit segment, so none is laid while the counter runs.
    Frames(30);
    AllocationCounter counter;
    Frames(30);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
