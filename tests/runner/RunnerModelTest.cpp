// The passability proof's runner against the real one: the same swipes, step by step, must put both
// in the same place (jumps, slams, lane changes, double lane changes, a step up and a wall of floor).

#include "RunnerFixture.h"

#include "track/RunnerModel.h"
#include "track/SegmentGeometry.h"

#include <map>

namespace {

class RunnerModelTest : public RunnerFixture {
protected:
    // The fixture's floors as the proof sees them (the runner stays at z 5 while nothing moves).
    static SegmentGeometry::Piece FloorPiece(float top, float x, float width) {
        SegmentGeometry::Piece p;
        p.kind = SegmentGeometry::Kind::Floor;
        p.box = {{x - width / 2, top - 1.0f, -45.0f}, {x + width / 2, top, 55.0f}};
        p.name = "Floor";
        return p;
    }
};

TEST_F(RunnerModelTest, TheModelMovesLikeTheRunnerSwipeForSwipe) {
    MakeFloor("Step", 0.9f, 2.0f, 1.8f);
    MakeFloor("Wall", 1.2f, -2.0f, 1.8f);
    SegmentGeometry g;
    g.length = 100.0f;
    g.pieces = {FloorPiece(0.0f, 0.0f, 20.0f), FloorPiece(0.9f, 2.0f, 1.8f), FloorPiece(1.2f, -2.0f, 1.8f)};
    const RunnerModel::Body collider{{0.0f, 0.8f, 0.0f}, {0.8f, 1.6f, 0.8f}, 5.0f, 1.0f};
    const RunnerModel model(collider, 8.0f, kStep);
    StartRun();
    RunnerModel::State s = model.Settled(1);

    using Move = RunnerModel::Move;
    // Frame -> swipe: a jump, a lane change in the air onto the step, a slam onto it, a jump from
    // it, a lane change in the air and straight back, down off the step, then toward the wall of floor on the
    // left (turned back: it is 1.2 above), and a slide.
    const std::map<int, Move> swipes = {{2, Move::Jump},   {8, Move::Right},  {20, Move::Slide}, {60, Move::Jump},
                                        {70, Move::Left},  {71, Move::Right}, {130, Move::Left}, {165, Move::Left},
                                        {190, Move::Slide}};
    for (int frame = 0; frame < 230; ++frame) {
        if (const auto it = swipes.find(frame); it != swipes.end()) {
            switch (it->second) {
                case Move::Left: runner->MoveLeft(); break;
                case Move::Right: runner->MoveRight(); break;
                case Move::Jump: runner->Jump(); break;
                case Move::Slide: runner->Slide(); break;
                case Move::None: break;
            }
            ASSERT_TRUE(model.Apply(s, it->second)) << "frame " << frame;
        }
        Step();
        model.Step(s, g, 5.0f, 5.0f);
        model.EndOfStep(s);
        ASSERT_NEAR(body().position().x, s.x, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(body().position().y, s.y, 1e-4f) << "frame " << frame;
        ASSERT_EQ(static_cast<int>(runner->currentPosition), s.lane) << "frame " << frame;
        ASSERT_EQ(static_cast<int>(runner->targetPosition), s.target) << "frame " << frame;
    }
    EXPECT_EQ(s.lane, 1) << "the wall of floor on the left turned the second lane change back";
    EXPECT_NEAR(runner->FloorHeight(), 0.0f, 1e-4f);
}

}  // namespace
