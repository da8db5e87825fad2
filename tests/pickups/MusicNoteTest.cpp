/*
 * Checks two ways music notes meet the runner: an attractor that drags the particles of tagged
 * note systems toward it, and a trigger that scores reported collisions. The attractor moves
 * nothing until it has collected the systems, which happens when a segment is added or when
 * CollectSystems is called. After that each step shifts the notes in reach and trims a crowded
 * system. The test notes are still, so a change in x is the attractor's work.
 */
#include "PickupsFixture.h"

#include "game_flow/Events.h"
#include "game_flow/GameConstants.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleManager.h"
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <vector>

namespace {

class MusicNoteTest : public PickupsFixture {
protected:
    void SetUp() override {
        PickupsFixture::SetUp();
        // The attractor finds the note systems through the manager's list, as in the game.
        engine.AddSystem<engine::ParticleManager>(engine::SystemOrder::Particles);
        engine::Tags::Define(std::string(MusicNoteAttractor::kSystemTag));
        // With the runner at the origin, a note's x is also its distance.
        runner->transform().SetPosition({0.0f, 0.0f, 0.0f});
    }

    // A note system at the origin holding still notes at `xs` along x.
    static engine::ParticleSystem* MakeNotes(const std::vector<float>& xs) {
        engine::GameObject* go = engine::GameObject::Create("Notes");
        go->SetTag(MusicNoteAttractor::kSystemTag);
        auto* system = go->AddComponent<engine::ParticleSystem>();
        std::vector<engine::Particle> notes(xs.size());
        for (size_t i = 0; i < xs.size(); ++i) {
            notes[i].position = {xs[i], 0.0f, 0.0f};
            // A lifetime of 100 s outlasts the few steps of a test, so no note expires and changes
            // the counts.
            notes[i].remainingLifetime = notes[i].startLifetime = 100.0f;
        }
        system->SetParticles(notes.data(), static_cast<int>(notes.size()));
        return system;
    }

    static MusicNoteAttractor* MakeAttractor(bool debug = false) {
        auto* attractor = engine::GameObject::Create("Attractor")->AddComponent<MusicNoteAttractor>();
        attractor->Distance = 5.0f;
        // Cancels the attractor's own G, leaving a pull of 0.5 / d² per step, limited to 0.3.
        attractor->speed = 0.5f / MusicNoteAttractor::G;
        attractor->MaxSpeed = 0.3f;
        attractor->Debug = debug;
        return attractor;
    }

    static std::vector<float> Xs(const engine::ParticleSystem& system) {
        std::vector<engine::Particle> notes(static_cast<size_t>(system.particleCount()));
        system.GetParticles(notes.data(), static_cast<int>(notes.size()));
        std::vector<float> xs;
        for (const auto& n : notes) xs.push_back(n.position.x);
        return xs;
    }
};

TEST_F(MusicNoteTest, NotesStepTowardTheRunnerOnlyAfterTheNextSegment) {
    engine::ParticleSystem* notes = MakeNotes({1.0f, 2.0f, 0.05f});
    MakeAttractor();
    Step();
    EXPECT_EQ(Xs(*notes), (std::vector<float>{1.0f, 2.0f, 0.05f}));  // not collected yet

    EventManager::TriggerEvent(Events::SegmentAdded);
    // Were the system listed twice, each step would pull its notes twice, and the first would land
    // at 0.4 instead of 0.7.
    EventManager::TriggerEvent(Events::SegmentAdded);  // found once
    Step();
    const std::vector<float> xs = Xs(*notes);
    ASSERT_EQ(xs.size(), 3u);
    // At distance 1 the pull of 0.5 is cut to 0.3; at distance 2 it is 0.125, below the cap. At
    // 0.05 even a capped step would carry the note past the runner to -0.25, so it is left exactly
    // where it is.
    EXPECT_NEAR(xs[0], 0.7f, 1e-5f);    // capped at MaxSpeed
    EXPECT_NEAR(xs[1], 1.875f, 1e-5f);  // 0.5 / 2²
    EXPECT_EQ(xs[2], 0.05f);            // inside the minimum distance
}

TEST_F(MusicNoteTest, CrowdedSystemsAreTruncatedWithAWarningEachTime) {
    engine::ParticleSystem* notes = MakeNotes(std::vector<float>(25, 3.0f));
    MusicNoteAttractor* attractor = MakeAttractor();
    Step();
    attractor->CollectSystems();
    engine::LogCapture log;
    Step();
    EXPECT_EQ(notes->particleCount(), 20);
    Step();
    const auto warnings = std::count_if(log.Entries().begin(), log.Entries().end(), [](const auto& e) {
        return e.text.find("Number of particles exceed 20") != std::string::npos;
    });
    // The first step cuts 25 notes to 20, so the second finds no excess and stays quiet: two
    // steps, one warning.
    EXPECT_EQ(warnings, 1);
}

TEST_F(MusicNoteTest, RunEndStopsTheAttractorUnlessDebugging) {
    for (const bool debug : {false, true}) {
        engine::ParticleSystem* notes = MakeNotes({2.0f});
        MusicNoteAttractor* attractor = MakeAttractor(debug);
        // The debug pass names its target by hand; the first test leaves player unset and the
        // notes still go to the runner.
        if (debug) attractor->player = &runner->transform();
        Step();
        attractor->CollectSystems();
        game->currentGameStatus = GameStatus::endgame;
        Step();
        EXPECT_EQ(attractor->enabled(), debug);
        // Without Debug the note stays at 2; with it the pull goes on after the run has ended, to
        // 1.875.
        EXPECT_EQ(Xs(*notes)[0] < 2.0f, debug) << "debug " << debug;
        // The next pass needs a running game for its first step, and no leftover note system for
        // its attractor to find.
        game->currentGameStatus = GameStatus::running;
        engine::Object::DestroyImmediate(&attractor->gameObject());
        engine::Object::DestroyImmediate(&notes->gameObject());
    }
}

TEST_F(MusicNoteTest, EachReportedCollisionCountsOneNote) {
    auto* trigger = runner->gameObject().AddComponent<MusicNoteTrigger>();
    engine::GameObject* notes = engine::GameObject::Create("Notes");
    trigger->OnParticleCollision(*notes);
    trigger->OnParticleCollision(*notes);
    // Both reports name the same object, since one system holds many notes, so there must be no
    // once-only guard here.
    EXPECT_EQ(game->Score(), 2 * GameConstants::Instance().MusicNoteScoreBonus());
}

}  // namespace
