/*
 * Searches depth-first for swipes that bring the runner through a segment alive and settled in a
 * lane. Prove lays out the runner's z for each step beforehand, as swipes do not change forward
 * movement, then has the RunnerModel play a step for each move open to a state. States reached go
 * into one node list linked by parent index, from which a success is read back as its swipes. When
 * none gets through, the pieces that killed furthest along are explained lane by lane, unless
 * settling or the state limit is to blame.
 */
#include "track/PassabilityProof.h"

#include "runner/InGameCharacter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// A sweep that finds this many distinct states without a way through gives up: the segment is
// refused at the furthest row any state reached.
constexpr std::size_t kMaxStates = 150000;
constexpr const char* kLaneNames[] = {"left", "middle", "right"};
constexpr int kSwipeEvery = 2;

// `parent` indexes the node list (-1 for the start), and `move` is the swipe made at the step
// before this one, the one that led here.
struct Node {
    RunnerModel::State state;
    int step = 0;
    int parent = -1;
    RunnerModel::Move move = RunnerModel::Move::None;
};

// States closer than this are one state to the sweep (it keeps the first one's exact values).
std::uint64_t KeyOf(const RunnerModel::State& s, int step) {
    // Rounds to a grid and keeps 16 bits, so negative values wrap. At scale 20 a cell is 0.05
    // wide: x 1.23 and 1.26 both give 25.
    const auto q = [](float v, float scale) { return static_cast<std::uint64_t>(std::lround(v * scale) & 0xffff); };
    // The step is part of the key: the same pose at another step meets other pieces and must stay
    // a state of its own.
    std::uint64_t k = static_cast<std::uint64_t>(step);
    k = k * 1000003u ^ q(s.x, 20.0f);
    k = k * 1000003u ^ q(s.y, 20.0f);
    k = k * 1000003u ^ q(s.yVelocity, 4.0f);
    k = k * 1000003u ^ q(s.floor, 20.0f);
    k = k * 1000003u ^ q(s.apex, 10.0f);
    // With lanes 0 to 2 each pair gets its own number: lane 1 heading for 2 gives 5.
    k = k * 1000003u ^ static_cast<std::uint64_t>(s.lane * 3 + s.target);
    k = k * 1000003u ^ static_cast<std::uint64_t>(s.motion);
    k = k * 1000003u ^ static_cast<std::uint64_t>(s.slideLeft / 4);
    k = k * 1000003u ^ static_cast<std::uint64_t>(s.reducedJump * 2 + s.inWall);
    return k;
}

// How far into the segment the runner is before each step, and the speed of each step.
void Positions(const PassabilityProof::Speed& speed, float startZ, float endZ, float dt, std::vector<float>& z,
               std::vector<float>& v) {
    // z ends up one entry longer than v: step n goes from z[n] to z[n + 1] at speed v[n].
    z.assign(1, startZ);
    v.clear();
    float rampStart = -1.0f;
    for (int n = 0; z.back() < endZ && n < 100000; ++n) {
        const float t = static_cast<float>(n) * dt;
        // The ramp clock starts at the first step that begins at or past rampAtZ; -1 means not
        // started.
        if (rampStart < 0.0f && z.back() >= speed.rampAtZ) rampStart = t;
        float now = speed.from;
        if (!speed.Steady() && rampStart >= 0.0f) {
            // From 10 to 20 over 2 s, half a second into the ramp gives f 0.25 and speed 12.5. A
            // ramp of zero seconds switches at once instead of dividing by zero.
            const float f = speed.rampSeconds > 0.0f ? std::min(1.0f, (t - rampStart) / speed.rampSeconds) : 1.0f;
            now = speed.from + (speed.to - speed.from) * f;
        }
        v.push_back(now);
        z.push_back(z.back() + now * dt);
    }
}

// Walls do not count as part of a row; Explain looks at them separately.
bool IsObstacle(const SegmentGeometry::Piece& p) {
    return p.kind == SegmentGeometry::Kind::Obstacle || p.kind == SegmentGeometry::Kind::SlideObstacle;
}

}  // namespace

const char* PassabilityProof::MoveName(RunnerModel::Move move) {
    switch (move) {
        case RunnerModel::Move::None: return "None";
        case RunnerModel::Move::Left: return "Left";
        case RunnerModel::Move::Right: return "Right";
        case RunnerModel::Move::Jump: return "Jump";
        case RunnerModel::Move::Slide: return "Slide";
    }
    return "?";
}

std::string PassabilityProof::Describe(const Witness& witness) {
    // entry.lane must be 0 to 2, as it indexes kLaneNames.
    std::string out = fmt::format("from the {} lane{}", kLaneNames[witness.entry.lane],
                                  witness.entry.way == Way::Landing ? " (landing)" : "");
    for (const Swipe& s : witness.swipes) out += fmt::format(", z {:.1f} {}", s.z, MoveName(s.move));
    return out;
}

// Tries one entry only, so a segment has to be proved for each entry and speed that matters. On
// failure `why` is filled and the witness stays at its defaults.
PassabilityProof::Verdict PassabilityProof::Prove(const SegmentGeometry& g, const Speed& speed,
                                                  const Entry& entry) const {
    const RunnerModel::Body& body = _model.body();
    const float dt = _model.StepSeconds();
    // The furthest the collider can stick out from the runner's z on either side. With depth 1 and
    // centre 0.1 it is 0.6: on a segment 60 long a settled entry starts at -0.6, may swipe from
    // 0.6 up to 59.4 and ends at 60.6.
    const float handOver = body.size.z * 0.5f + std::fabs(body.center.z);
    const float reach = speed.Top() * dt;
    const bool landing = entry.way == Way::Landing;
    const float startZ = landing ? body.worldZ : -handOver;
    const float freeFrom = landing ? startZ : handOver;
    const float settleAt = g.length - handOver;
    const float endZ = g.length + handOver;

    Verdict verdict;
    // Without forward movement z would never reach endZ, so this has to come before Positions.
    if (speed.from <= 0.0f || speed.to <= 0.0f || dt <= 0.0f) {
        verdict.why = fmt::format("the track does not move at {:.0f} u/s, so the run never gets through; give the "
                                  "zone a positive startSpeed",
                                  std::min(speed.from, speed.to));
        return verdict;
    }
    std::vector<float> z;
    std::vector<float> v;
    Positions(speed, startZ, endZ, dt, z, v);
    const int lastStep = static_cast<int>(z.size()) - 1;
    if (lastStep < 1) {
        verdict.passed = true;  // nothing to cross
        verdict.witness = {entry, startZ, 0, {}};
        return verdict;
    }
    // The first step at or past settleAt, where swipes end and the runner must be settled.
    int settleStep = lastStep;
    for (int n = 0; n <= lastStep; ++n) {
        if (z[static_cast<std::size_t>(n)] >= settleAt) {
            settleStep = n;
            break;
        }
    }

    std::vector<Node> nodes;
    nodes.reserve(4096);
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(8192);
    std::vector<int> stack;
    const RunnerModel::State first = landing ? _model.Landing(entry.lane) : _model.Settled(entry.lane);
    nodes.push_back({first, 0, -1, RunnerModel::Move::None});
    stack.push_back(0);

    int deepest = 0;
    std::vector<const SegmentGeometry::Piece*> killers;
    int deepestDeath = -1;
    bool unsettled = false;
    // The stack hands back the last push first, so None is followed before any swipe. The sweep
    // runs straight on until that fails, then branches from the latest states, which tends to put
    // swipes late in the witness.
    static constexpr RunnerModel::Move kMoves[] = {RunnerModel::Move::Slide, RunnerModel::Move::Jump,
                                                   RunnerModel::Move::Right, RunnerModel::Move::Left,
                                                   RunnerModel::Move::None};
    int found = -1;
    while (!stack.empty() && found < 0) {
        const int index = stack.back();
        stack.pop_back();
        // A copy, because the push_back below may move the list's storage.
        const Node node = nodes[static_cast<std::size_t>(index)];
        const auto n = static_cast<std::size_t>(node.step);
        // Swipes every other step: a finger is no quicker, and the sweep stays small.
        const bool free = z[n] >= freeFrom && z[n] < settleAt && node.step % kSwipeEvery == 0;
        for (const RunnerModel::Move move : kMoves) {
            if (move != RunnerModel::Move::None && !free) continue;
            RunnerModel::State s = node.state;
            if (!_model.Apply(s, move)) continue;
            // The order matters: the swipe, the movement, the collision test at the new z, then
            // EndOfStep, which a killed state never gets.
            _model.Step(s, g, z[n], z[n + 1]);
            const RunnerModel::Contact contact = _model.Touch(s, g, z[n + 1], reach);
            const int step = node.step + 1;
            if (contact.killed) {
                // Only the pieces of the furthest death step are kept, each once. After deaths at
                // step 40, one at step 55 clears the list and starts it anew.
                if (step > deepestDeath) {
                    deepestDeath = step;
                    killers.clear();
                }
                if (step == deepestDeath &&
                    std::find(killers.begin(), killers.end(), contact.piece) == killers.end()) {
                    killers.push_back(contact.piece);
                }
                continue;
            }
            _model.EndOfStep(s);
            // One test is enough, since no swipe is allowed from this step on.
            if (step == settleStep && !_model.Settled(s)) {
                unsettled = true;
                continue;
            }
            // Paths that meet in the same key go on as one, which keeps the number of states from
            // growing with each possible swipe.
            if (!seen.insert(KeyOf(s, step)).second) continue;
            nodes.push_back({s, step, index, move});
            deepest = std::max(deepest, step);
            if (step == lastStep) {
                found = static_cast<int>(nodes.size()) - 1;
                break;
            }
            stack.push_back(static_cast<int>(nodes.size()) - 1);
        }
        // Tested after a state's moves are all tried, so the list may end a few nodes over the
        // limit.
        if (nodes.size() > kMaxStates) break;
    }

    if (found >= 0) {
        verdict.passed = true;
        verdict.witness.entry = entry;
        verdict.witness.startZ = startZ;
        verdict.witness.steps = lastStep;
        // Walks from the end back to node 0, the start, which has no move. A node at step 13 was
        // made by a swipe at step 12, hence the step before and its z.
        for (int i = found; i > 0; i = nodes[static_cast<std::size_t>(i)].parent) {
            const Node& nd = nodes[static_cast<std::size_t>(i)];
            if (nd.move == RunnerModel::Move::None) continue;
            const int at = nd.step - 1;
            verdict.witness.swipes.push_back({at, z[static_cast<std::size_t>(at)], nd.move});
        }
        std::reverse(verdict.witness.swipes.begin(), verdict.witness.swipes.end());
        return verdict;
    }
    // Obstacles are blamed only if the last deaths lie at most one step short of the furthest
    // living state: with deepest 50, a death at step 49 counts and one at 48 does not.
    if (deepestDeath >= 0 && deepestDeath > deepest - 2) {
        const auto at = static_cast<std::size_t>(deepestDeath);
        // z has one entry more than v, so a death at the last step takes the last speed.
        verdict.why = Explain(g, killers, z[at], v[std::min(at, v.size() - 1)], verdict.faultZ);
        return verdict;
    }
    // Hitting the limit is not reported when states already came up to the settle step and failed
    // there: the settling message below says more.
    if (nodes.size() > kMaxStates && !(unsettled && deepest >= settleStep - 1)) {
        verdict.faultZ = z[static_cast<std::size_t>(deepest)];
        verdict.why = fmt::format("no way through was found among {} states (the furthest reached z {:.1f})",
                                  nodes.size(), verdict.faultZ);
        return verdict;
    }
    verdict.faultZ = settleAt;
    // The clear stretch runs from settleAt to endZ, which is twice handOver.
    verdict.why = fmt::format("no way through ends on the ground (height 0), settled in a lane, by z {:.1f}{}, "
                              "where the next segment takes the runner over; leave room before the end to land and "
                              "finish a lane change, and keep the last {:.1f} units clear",
                              settleAt, unsettled ? "" : " (every state died before)", handOver * 2.0f);
    return verdict;
}

// Judges the lane on its own, with the runner in its middle and no thought of how it got there.
// Low pieces in the row are merged into one block with the highest top and the whole span; a lane
// with such a block passes only by a jump, and only with no slide bar or overhead piece beside it.
std::string PassabilityProof::DescribeLane(const SegmentGeometry& g, int lane, float rowMin, float rowMax, float z,
                                           float speed, bool& passable) const {
    const RunnerModel::Body& body = _model.body();
    const float laneX = RunnerModel::LaneX(lane);
    const float half = body.size.x * 0.5f;
    const float head = body.center.y + body.size.y * 0.5f;
    float groundTop = -1.0f, groundMin = 1e9f, groundMax = -1e9f, overhead = -1.0f;
    bool slide = false;
    for (const SegmentGeometry::Piece& p : g.pieces) {
        if (!IsObstacle(p)) continue;
        const float dz = g.OffsetAt(p, z, body.worldZ);
        // Boxes that merely touch the row or the runner's width still count.
        if (p.box.max.z + dz < rowMin || p.box.min.z + dz > rowMax) continue;
        if (p.box.max.x < laneX - half || p.box.min.x > laneX + half) continue;
        if (p.kind == SegmentGeometry::Kind::SlideObstacle) {
            slide = true;
        } else if (p.box.min.y >= head) {
            overhead = overhead < 0.0f ? p.box.min.y : std::min(overhead, p.box.min.y);
        } else {
            groundTop = std::max(groundTop, p.box.max.y);
            groundMin = std::min(groundMin, p.box.min.z + dz);
            groundMax = std::max(groundMax, p.box.max.z + dz);
        }
    }
    passable = false;
    // -1 means no low piece was found, so running or sliding is enough.
    if (groundTop < 0.0f) {
        passable = true;
        if (slide) return overhead >= 0.0f ? fmt::format("a slide bar (an overhead piece at {:.2f} too)", overhead)
                                           : "a slide bar";
        return overhead >= 0.0f ? fmt::format("run under (bottom {:.2f})", overhead) : "free";
    }
    const float apex = _model.JumpHeight(false);
    if (groundTop >= apex - InGameCharacter::lerpCompleteThreshold) {
        return fmt::format("top {:.2f} is out of a jump's reach ({:.2f})", groundTop, apex);
    }
    const float length = groundMax - groundMin;
    // The whole collider has to pass while above the top: 0.5 s at 20 u/s is 10 units, which lets
    // a body 1 deep clear a block up to 9 long.
    const float air = _model.SecondsAbove(groundTop, false) * speed;
    if (air < length + body.size.z) {
        return fmt::format("a jump stays above its top {:.2f} for {:.1f} units at {:.0f} u/s but it is {:.1f} long",
                           groundTop, air, speed, length);
    }
    if (overhead >= 0.0f) {
        return fmt::format("a jump over the {:.2f} top hits the overhead piece at {:.2f}, and running hits the "
                           "low one",
                           groundTop, overhead);
    }
    if (slide) return fmt::format("a jump over the {:.2f} top hits the slide bar, a slide hits the low one", groundTop);
    passable = true;
    return fmt::format("a jump over {:.2f}", groundTop);
}

// Turns the killers into one row, describes each lane there and picks the reason: either no lane
// can be passed, or one can but not be reached in time. rowZ receives the start of the row.
std::string PassabilityProof::Explain(const SegmentGeometry& g,
                                      const std::vector<const SegmentGeometry::Piece*>& killers, float z, float speed,
                                      float& rowZ) const {
    const RunnerModel::Body& body = _model.body();
    // The row is the last of the killers along z and those that overlap it: the earlier ones are
    // what the runner had to get past first.
    float lastStart = -1e9f;
    for (const SegmentGeometry::Piece* p : killers) {
        // Killers at 20..22, 30..32 and 31..35 give a last start of 31, so the row is 30..35 and
        // the first piece is left out.
        lastStart = std::max(lastStart, p->box.min.z + g.OffsetAt(*p, z, body.worldZ));
    }
    float rowMin = 1e9f, rowMax = -1e9f;
    for (const SegmentGeometry::Piece* p : killers) {
        const float dz = g.OffsetAt(*p, z, body.worldZ);
        if (p->box.max.z + dz < lastStart) continue;
        rowMin = std::min(rowMin, p->box.min.z + dz);
        rowMax = std::max(rowMax, p->box.max.z + dz);
    }
    if (killers.empty()) rowMin = rowMax = z;
    rowZ = rowMin;
    std::string lanes;
    bool anyPassable = false;
    for (int lane = 0; lane < 3; ++lane) {
        bool passable = false;
        const std::string what = DescribeLane(g, lane, rowMin, rowMax, z, speed, passable);
        anyPassable = anyPassable || passable;
        lanes += fmt::format("{}{}: {}", lane == 0 ? "" : "; ", kLaneNames[lane], what);
    }
    std::string why;
    if (anyPassable) {
        // Each lane alone has a way: what is missing is the time to get into it.
        float before = -1e9f;
        // Finds the furthest obstacle end short of the row, in whatever lane. If it is 40 and the
        // row starts at 46, there are 6 units, while a 0.4 s lane change at 20 u/s takes 8.
        for (const SegmentGeometry::Piece& p : g.pieces) {
            if (!IsObstacle(p)) continue;
            const float dz = g.OffsetAt(p, z, body.worldZ);
            if (p.box.max.z + dz < rowMin) before = std::max(before, p.box.max.z + dz);
        }
        const float lane = _model.LaneChangeSeconds();
        if (before > -1e9f) {
            why = fmt::format("no lane is free for {:.1f} units at {:.0f} u/s: a lane change needs {:.2f} s ({:.1f} "
                              "units)",
                              rowMin - before, speed, lane, lane * speed);
        } else {
            why = fmt::format("the way through cannot be reached in time at {:.0f} u/s (a lane change needs {:.2f} s)",
                              speed, lane);
        }
        for (const SegmentGeometry::Piece& p : g.pieces) {
            // A wall counts if it overlaps the stretch between that obstacle and the row; with no
            // earlier obstacle, one that starts by the row is enough. Only the first is named.
            if (p.kind == SegmentGeometry::Kind::Wall && p.box.min.z <= rowMin && p.box.max.z >= before) {
                why += fmt::format("; the wall '{}' keeps the runner in its lane", p.name);
                break;
            }
        }
    } else {
        why = fmt::format("no lane has a way through at {:.0f} u/s", speed);
    }
    return fmt::format("row z {:.1f}..{:.1f}: {} ({})", rowMin, rowMax, why, lanes);
}
