/*
 * Advances a small copyable State over a segment's boxes in fixed physics steps, so a run can be
 * tried out without a live scene. A Body read from scene JSON gives the collider and gravity;
 * Settled or Landing gives a starting State. Apply turns a swipe into a new motion or target lane,
 * Step finds the floor and moves the runner, Touch tests the new position against the boxes, and
 * EndOfStep counts the slide down. Touch also leaves reducedJump and inWall in the State, where
 * the next Apply reads them, so the order of the calls matters.
 */
#include "track/RunnerModel.h"

#include "platform/resources/Resources.h"
#include "platform/scene/SceneManager.h"
#include "runner/InGameCharacter.h"
#include "runner/RunnerKinematics.h"

#include <algorithm>
#include <cmath>

namespace {

// Touching counts as meeting, as the physics has it; a little more keeps float noise on the safe side.
constexpr float kTouchSlack = 0.01f;
// How far from its lane a runner may be and still take a second lane swipe, for the proof.
constexpr float kSecondSwipeWindow = 0.5f;

// Searches depth first, testing a node before its children, so the first match in document order
// wins. The result points into `nodes`, which must outlive it.
const nlohmann::json* FindRunner(const nlohmann::json& nodes) {
    if (!nodes.is_array()) return nullptr;
    for (const auto& n : nodes) {
        if (const auto c = n.find("components"); c != n.end() && c->is_array()) {
            for (const auto& component : *c) {
                if (component.is_object() && component.value("type", "") == "InGameCharacter") return &n;
            }
        }
        if (const auto kids = n.find("children"); kids != n.end()) {
            if (const nlohmann::json* found = FindRunner(*kids)) return found;
        }
    }
    return nullptr;
}

// Takes all three numbers or none: a missing key, a list of two or one non-number gives the whole
// fallback, never a mix.
engine::Vector3 ReadVector(const nlohmann::json& object, const char* key, engine::Vector3 fallback) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() != 3) return fallback;
    for (const auto& v : *it) {
        if (!v.is_number()) return fallback;
    }
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

}  // namespace

// The division is cut to a whole number before the one is taken off: a ratio of 50.7 gives 49
// steps. The lower bound of 1 keeps a slide at least one step long when the physics step is
// coarse.
RunnerModel::RunnerModel(const Body& body, float boostFlyHeight, float step)
    : _body(body),
      _boostFlyHeight(boostFlyHeight),
      _step(step),
      // NOTE: one step short of the routine's wait, so the proof never counts on a slide lasting longer.
      _slideSteps(
          static_cast<std::int16_t>(std::max(1, static_cast<int>(InGameCharacter::slideDuration / step) - 1))) {}

// Writes `why` only on failure. A collider is required, whereas a missing gravityMultiplier counts
// as 1 and a missing position as the origin.
std::optional<RunnerModel::Body> RunnerModel::BodyFromScene(const nlohmann::json& scene, std::string& why) {
    // The end iterator stands for "not found" here too, so a document that is no object ends in
    // the same failure as one without roots.
    const auto roots = scene.is_object() ? scene.find("roots") : scene.end();
    const nlohmann::json* runner = roots != scene.end() ? FindRunner(*roots) : nullptr;
    if (runner == nullptr) {
        why = "no object carries an InGameCharacter";
        return std::nullopt;
    }
    Body body;
    bool hasBox = false;
    for (const auto& component : runner->at("components")) {
        if (!component.is_object()) continue;
        const std::string type = component.value("type", "");
        if (type == "BoxCollider") {
            // An absent centre means the origin and an absent size a unit cube, not the zero size
            // a fresh Body has. With several BoxColliders on the runner the last one read is kept.
            body.center = ReadVector(component, "center", engine::Vector3(0.0f));
            body.size = ReadVector(component, "size", engine::Vector3(1.0f));
            hasBox = true;
        } else if (type == "InGameCharacter") {
            body.gravityMultiplier = component.value("gravityMultiplier", 1.0f);
        }
    }
    if (!hasBox) {
        why = "the runner '" + runner->value("name", std::string("?")) + "' has no BoxCollider";
        return std::nullopt;
    }
    body.worldZ = ReadVector(*runner, "position", engine::Vector3(0.0f)).z;
    return body;
}

std::optional<RunnerModel::Body> RunnerModel::BodyOfGameScene(std::string& why) {
    const std::vector<std::string> scenes = engine::SceneManager::BuildScenes();
    if (scenes.empty()) {
        why = "scenes/BuildSettings.json lists no scene";
        return std::nullopt;
    }
    // Each stage passes an empty result on to the next, so a file that is not found, not readable
    // or not valid JSON ends in the one check below with the same reason.
    const auto path = engine::Resources::Locate("scenes", scenes.front(), ".json");
    const auto text = path ? engine::ReadTextFile(*path) : std::nullopt;
    const auto json = text ? engine::ParseJson(*text, scenes.front() + ".json") : std::nullopt;
    if (!json) {
        why = "scenes/" + scenes.front() + ".json cannot be read";
        return std::nullopt;
    }
    auto body = BodyFromScene(*json, why);
    if (!body) why = "scenes/" + scenes.front() + ".json: " + why;
    return body;
}

// The lane number is cast straight to CharacterPosition, so the enum's values must follow the same
// 0 to 2 order that Apply counts in, where Left lowers the number.
float RunnerModel::LaneX(int lane) { return InGameCharacter::LaneX(static_cast<CharacterPosition>(lane)); }

// The other fields keep their defaults: running, at height 0 on a floor at 0. The lane is not
// clamped, so the caller must pass 0 to 2.
RunnerModel::State RunnerModel::Settled(int lane) const {
    State s;
    s.lane = s.target = static_cast<std::int8_t>(lane);
    s.x = LaneX(lane);
    return s;
}

// While flyingfall lasts, Touch lets no obstacle kill the runner. That cover ends on landing, or
// earlier if Apply turns the fall into a slam.
RunnerModel::State RunnerModel::Landing(int lane) const {
    State s = Settled(lane);
    s.motion = CharacterMotion::flyingfall;
    s.y = _boostFlyHeight;
    return s;
}

// The comparisons are exact, with no tolerance. A runner standing on a raised floor, say at 1.5,
// is not settled, even in the middle of its lane.
bool RunnerModel::Settled(const State& s) const {
    const bool onFoot = s.motion == CharacterMotion::running || s.motion == CharacterMotion::sliding;
    return onFoot && s.lane == s.target && s.x == LaneX(s.lane) && s.y == 0.0f && s.floor == 0.0f;
}

float RunnerModel::JumpHeight(bool reducedJump) const {
    return reducedJump ? InGameCharacter::reducedJumpHeight : InGameCharacter::normalJumpHeight;
}

// Resets the full timer whatever was left of it, both for a slide begun by a swipe and for one
// that follows a slam's landing.
void RunnerModel::StartSlide(State& s) const {
    s.motion = CharacterMotion::sliding;
    s.slideLeft = _slideSteps;
}

// A refused move returns false before anything is written, so the caller's state is unchanged.
// Move::None is always accepted.
bool RunnerModel::Apply(State& s, Move move) const {
    const CharacterMotion m = s.motion;
    switch (move) {
        case Move::None: return true;
        case Move::Left:
        case Move::Right: {
            // Counts from the target, not from the lane last reached: with lane 0 and target 1,
            // another Right aims at 2 and Left turns back to 0. At the edge the clamp gives the
            // target itself, so Left from target 0 is refused.
            const int lane = std::clamp(s.target + (move == Move::Left ? -1 : 1), 0, 2);
            if (lane == s.target || s.inWall) return false;
            // A second swipe only right after the first (to cross two lanes), not mid-way.
            if (s.lane != s.target && std::fabs(s.x - LaneX(s.lane)) > kSecondSwipeWindow) return false;
            if (m == CharacterMotion::sliding) s.motion = CharacterMotion::running;  // the swipe cancels a slide
            s.target = static_cast<std::int8_t>(lane);
            return true;
        }
        case Move::Jump:
            if (m != CharacterMotion::running && m != CharacterMotion::sliding) return false;
            s.motion = CharacterMotion::jumping;
            // The apex is an absolute height, not a rise: a jump of 2 from a floor at 1.5 aims at
            // 3.5. The reducedJump flag is the one the last Touch left.
            s.apex = JumpHeight(s.reducedJump) + s.floor;
            return true;
        case Move::Slide:
            // A slide under way can be renewed only in its last two counted steps, which lets
            // slides be chained without a gap; with 3 or more left the swipe is refused.
            if (m == CharacterMotion::running || m == CharacterMotion::slamming ||
                (m == CharacterMotion::sliding && s.slideLeft <= 2)) {
                StartSlide(s);
                return true;
            }
            if (m == CharacterMotion::jumping || m == CharacterMotion::falling || m == CharacterMotion::flyingfall) {
                s.motion = CharacterMotion::slamming;
                return true;
            }
            return false;
    }
    return false;
}

// Sets the floor to the highest Floor top under the runner's origin, not under the whole width of
// its collider. With tops at 0 and 1.2 below the point, the floor is 1.2, provided the probe
// starts at least that high.
void RunnerModel::ProbeFloor(State& s, const SegmentGeometry& g, float z, float vehiclesZ) const {
    // The probe casts down from this height and sees no floor above it.
    const float top = InGameCharacter::floorProbeHeight;
    float best = -1e9f;
    for (const SegmentGeometry::Piece& p : g.pieces) {
        if (p.kind != SegmentGeometry::Kind::Floor) continue;
        const float dz = g.OffsetAt(p, vehiclesZ, _body.worldZ);
        if (z < p.box.min.z + dz || z > p.box.max.z + dz || s.x < p.box.min.x || s.x > p.box.max.x) continue;
        if (p.box.max.y <= top && p.box.max.y > best) best = p.box.max.y;
    }
    // Over a gap nothing is found and the previous floor stays, so the runner goes on as if that
    // floor continued.
    if (best > -1e9f) s.floor = best;
}

// Handles one motion per call; a change of motion made here first moves the runner in the next
// step. It relies on ProbeFloor having refreshed the floor.
void RunnerModel::StepVertical(State& s) const {
    const float dt = _step;
    const float threshold = InGameCharacter::lerpCompleteThreshold;
    switch (s.motion) {
        case CharacterMotion::running:
        case CharacterMotion::sliding: {
            // Height of the feet over the floor, negative when the floor is above them. Beyond the
            // threshold the runner starts to fall from rest; between riseHeight and the threshold
            // the feet snap to the floor. At or below riseHeight the height stays, and setting the
            // target back to the old lane makes the lane move later in the same Step lead back.
            const float d = s.y - s.floor;
            if (d > threshold) {
                s.motion = CharacterMotion::falling;
                s.yVelocity = 0.0f;
            } else if (d > InGameCharacter::riseHeight) {
                s.y = s.floor;
            } else if (s.lane != s.target) {
                s.target = s.lane;  // a wall of floor: the lane change turns back
            }
            break;
        }
        case CharacterMotion::jumping:
            s.y = RunnerKinematics::JumpRise(s.y, s.apex, dt);
            // The jump ends once the feet are within the threshold of the apex. The velocity is
            // cleared so that the fall starts from rest.
            if (s.apex - s.y < threshold) {
                s.motion = CharacterMotion::falling;
                s.yVelocity = 0.0f;
            }
            break;
        case CharacterMotion::falling:
        case CharacterMotion::flyingfall:
            // The height is tested before moving, so the step that reaches or passes the floor
            // does not land yet; the next one puts the feet exactly on the floor.
            if (s.y - s.floor >= threshold) {
                s.y = RunnerKinematics::Fall(s.y, s.yVelocity, _body.gravityMultiplier, dt);
            } else {
                s.y = s.floor;
                s.motion = CharacterMotion::running;
            }
            break;
        case CharacterMotion::slamming:
            if (s.y - s.floor >= threshold) {
                s.y = RunnerKinematics::Slam(s.y, dt);
            } else {
                s.y = s.floor;
                // A slam ends in a slide with a full timer, where a fall ends in running.
                StartSlide(s);
            }
            break;
        default: break;
    }
}

void RunnerModel::Step(State& s, const SegmentGeometry& g, float zBefore, float z) const {
    // NOTE: the vehicles move after the runner in a step, so its probe sees them where the last step left them.
    ProbeFloor(s, g, z, zBefore);
    // Must come before the lane move, because it may turn the target back. The floor was probed at
    // the x from before this step's sideways move.
    StepVertical(s);
    float x = s.x;
    if (RunnerKinematics::LaneLerp(x, LaneX(s.target), _step)) s.lane = s.target;
    s.x = x;
}

// Tests two axis-aligned boxes, with `dz` shifting the other one along the track. The reach
// extends the front only: a collider 1 long and centred at z 10 with a reach of 0.3 covers 9.5 to
// 10.8.
bool RunnerModel::Overlaps(const State& s, const SegmentGeometry::Box& b, float dz, float z, float reach) const {
    const engine::Vector3 half = _body.size * 0.5f;
    const float cx = s.x + _body.center.x;
    const float cy = s.y + _body.center.y;
    const float cz = z + _body.center.z;
    return cx - half.x <= b.max.x + kTouchSlack && cx + half.x >= b.min.x - kTouchSlack &&
           cy - half.y <= b.max.y + kTouchSlack && cy + half.y >= b.min.y - kTouchSlack &&
           cz - half.z <= b.max.z + dz + kTouchSlack && cz + half.z + reach >= b.min.z + dz - kTouchSlack;
}

// Besides reporting a kill, rewrites reducedJump and inWall from this position alone, so both
// clear as soon as the runner has left the volume.
RunnerModel::Contact RunnerModel::Touch(State& s, const SegmentGeometry& g, float z, float reach) const {
    Contact contact;
    bool dance = false;
    bool wall = false;
    // Margin for a cheap first test: with a length of 1 and a reach of 0.3 it is 2.3, so at z 20 a
    // fixed piece wholly outside 17.7 to 22.3 is skipped. Vehicle pieces are exempt, since their
    // stored z is not where they are now.
    const float near = _body.size.z + reach + 1.0f;
    for (const SegmentGeometry::Piece& p : g.pieces) {
        if (p.vehicle < 0 && (p.box.min.z > z + near || p.box.max.z < z - near)) continue;
        if (p.kind == SegmentGeometry::Kind::Floor) continue;
        // Uses the new z, so the vehicles count as already moved, unlike in ProbeFloor.
        const float dz = g.OffsetAt(p, z, _body.worldZ);
        if (!Overlaps(s, p.box, dz, z, reach)) continue;
        switch (p.kind) {
            case SegmentGeometry::Kind::Obstacle:
            case SegmentGeometry::Kind::SlideObstacle: {
                const bool flying = s.motion == CharacterMotion::flyingfall;
                const bool slid =
                    p.kind == SegmentGeometry::Kind::SlideObstacle && s.motion == CharacterMotion::sliding;
                // Keeps the first killing piece in list order. The loop still goes on, as walls
                // and dance floors further along must set their flags.
                if (!flying && !slid && !contact.killed) {
                    contact.killed = true;
                    contact.piece = &p;
                }
                break;
            }
            case SegmentGeometry::Kind::Wall: wall = true; break;
            case SegmentGeometry::Kind::DanceFloor: dance = true; break;
            case SegmentGeometry::Kind::Floor: break;
        }
    }
    s.reducedJump = dance;
    if (wall) s.target = s.lane;  // the wall bounces the runner back to the lane it left
    s.inWall = wall;
    return contact;
}

// Belongs after Touch: a slide with one step left still passes under a SlideObstacle in that step
// and turns to running afterwards.
void RunnerModel::EndOfStep(State& s) const {
    if (s.motion != CharacterMotion::sliding) return;
    if (--s.slideLeft <= 0) s.motion = CharacterMotion::running;
}

// Counts the steps from lane 1 to lane 2, including the one that arrives: 15 steps of 0.02 give
// 0.3 seconds. The cap of 1000 ends the loop if the lane is never reached.
float RunnerModel::LaneChangeSeconds() const {
    float x = LaneX(1);
    int steps = 1;
    while (!RunnerKinematics::LaneLerp(x, LaneX(2), _step) && steps < 1000) ++steps;
    return static_cast<float>(steps) * _step;
}

// Plays a jump over flat ground at height 0, since no floor is probed, and counts the steps that
// end strictly above `height`. Twelve such steps of 0.02 give 0.24 seconds.
float RunnerModel::SecondsAbove(float height, bool reducedJump) const {
    State s = Settled(1);
    s.reducedJump = reducedJump;
    Apply(s, Move::Jump);
    int above = 0;
    for (int i = 0; i < 1000 && (i == 0 || s.motion != CharacterMotion::running); ++i) {
        StepVertical(s);
        if (s.y > height) ++above;
    }
    return static_cast<float>(above) * _step;
}
