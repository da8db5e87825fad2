#include "runner/Autopilot.h"

#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeTrigger.h"
#include "game_flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/input/HeadlessInput.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/object/Layers.h"
#include "platform/object/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "framework/ScreenManager.h"
#include "pickups/CoinCollectable.h"
#include "pickups/Collectable.h"
#include "profile/PlayerManager.h"
#include "runner/Blocker.h"
#include "runner/InGameCharacter.h"
#include "screens/PurchaseScreen.h"
#include "track/SegmentManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

constexpr std::size_t kHitsReserve = 64;
constexpr std::string_view kObstacleLayer = "Obstacle";
constexpr std::string_view kPickupLayer = "Pickup";
// A themed pickup is worth this many coins to the pilot when it picks a lane.
constexpr float kThemedPickupWeight = 5.0f;
// A track piece that counts for a challenge still to finish is worth this much: players go for them.
constexpr float kWantedPieceWeight = 12.0f;
// The lane ahead must be clear for this long before the pilot drifts towards pickups.
constexpr float kDriftClearSeconds = 1.2f;
// The runner's half depth and half width, as its trigger volume has them.
constexpr float kRunnerHalfDepth = 0.4f;
constexpr float kRunnerHalfWidth = 0.4f;
// An obstacle no higher than this is cleared by a jump.
constexpr float kJumpableTop = 1.3f;
// A taller front with a deck right behind it, no higher than this, is jumped onto (a van, a bus).
constexpr float kLandableTop = 2.3f;
constexpr float kLandingReach = 1.0f;
constexpr std::string_view kPlatformLayer = "Platform";
// Seconds before impact at which each answer is given: a lane change needs the longest.
constexpr float kLaneChangeLead = 0.6f;
constexpr float kJumpLead = 0.45f;
constexpr float kSlideLead = 0.45f;
constexpr float kLandOnLead = 0.2f;
// A neighbour lane is taken only when its own obstacle is this much further away.
constexpr float kSafeMargin = 4.0f;
// The stroke: this many pixels over this many frames (fast enough at any phone density).
constexpr float kStrokePixels = 160.0f;
constexpr int kStrokeFrames = 2;
// After a mistake the pilot looks again this long after the obstacle should have passed.
constexpr double kMistakeBlindSeconds = 0.3;

// What the pilot taps between runs: a popup's OK first, since it covers the rest.
constexpr std::string_view kOKHandler = "OnOKPressed";
// A finger of its own, apart from the one that swipes.
constexpr int kMenuFinger = 1;

int LaneIndex(CharacterPosition lane) { return static_cast<int>(lane); }

constexpr int kPieceKinds = static_cast<int>(ChallengeTrigger::TriggerType::PartyBanner);

// What each kind of challenge volume counts for, read once.
const std::array<ChallengeAttribute, kPieceKinds>& PieceAttributes() {
    static const std::array<ChallengeAttribute, kPieceKinds> attributes = [] {
        std::array<ChallengeAttribute, kPieceKinds> out{};
        for (int type = 1; type <= kPieceKinds; ++type) {
            // NOTE: every kind from Van to PartyBanner has an attribute.
            out[static_cast<std::size_t>(type - 1)] =
                ChallengeTrigger::AttributeFor(static_cast<ChallengeTrigger::TriggerType>(type)).value();
        }
        return out;
    }();
    return attributes;
}

}  // namespace

void Autopilot::Start() {
    _random.InitState(seed);
    _hits.reserve(kHitsReserve);
    _obstacleHits.reserve(kHitsReserve);
    _deckHits.reserve(kHitsReserve);
    _pickupHits.reserve(kHitsReserve);
    const int layer = engine::LayerMask::NameToLayer(kObstacleLayer);
    if (layer < 0) {
        engine::Log::Error("Autopilot '{}': no layer named \"{}\", so it sees no obstacles; name layer 12 \"{}\" in "
                           "ProjectSettings.json",
                           name(), kObstacleLayer, kObstacleLayer);
    } else {
        _obstacleMask = 1u << layer;
    }
    if (const int pickups = engine::LayerMask::NameToLayer(kPickupLayer); pickups >= 0) _pickupMask = 1u << pickups;
    if (const int decks = engine::LayerMask::NameToLayer(kPlatformLayer); decks >= 0) _platformMask = 1u << decks;
    _decks.reserve(kHitsReserve);
    if (_input == nullptr) {
        if (const engine::InputSystem* system = engine::InputSystem::Instance()) _input = system->headless();
    }
    if (_input == nullptr) {
        engine::Log::Error("Autopilot '{}': no headless input to swipe on; run with --headless", name());
    }
}

void Autopilot::Update() {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return;
    if (game != _game.Get()) {
        // A fresh game scene.
        _game = game;
        _framesInState = 0;
        _pending = Swipe::None;
    }
    ++_framesInState;
    DriveMenus(*game);
    if (game->currentGameStatus != GameStatus::running) return;
    const InGameCharacter* runner = InGameCharacter::Instance();
    const SegmentManager* track = SegmentManager::Instance();
    if (runner == nullptr || track == nullptr) return;
    Play(*runner, track->CurrentSpeed());
}

// Between runs the pilot taps what a player taps: OK on a popup, play on the menu, next on the
// end screen, each only once it is the topmost thing under the finger.
void Autopilot::DriveMenus(const GameManager& game) {
    if (game.currentGameStatus == GameStatus::running || game.currentGameStatus == GameStatus::paused) {
        _framesInState = 0;
        return;
    }
    if (_input == nullptr || _input->hasQueuedGestures()) return;
    const int delay = game.currentGameStatus == GameStatus::pregame ? startDelayFrames : restartDelayFrames;
    if (_framesInState < delay) return;
    std::array<std::string_view, 3> handlers{};
    const std::size_t count = MenuHandlers(game, handlers);
    for (std::size_t i = 0; i < count; ++i) {
        if (TapButtonCalling(handlers[i])) {
            _framesInState = 0;
            return;
        }
    }
}

// A player who wants the other world goes home from the end screen and switches on the start screen;
// the purchase screen that the switch opens over a world not yet owned is paid, or closed.
std::size_t Autopilot::MenuHandlers(const GameManager& game, std::array<std::string_view, 3>& handlers) const {
    std::size_t count = 0;
    handlers[count++] = kOKHandler;
    const ChallengeManager* challenges = ChallengeManager::Instance();
    const bool ended = game.currentGameStatus == GameStatus::endgame;
    const int32_t pendingCoins = ended ? game.CoinCollectedThisRun() : 0;
    const bool switchWorld = challenges != nullptr && WorldToPlay(pendingCoins) != challenges->World();
    if (ended) {
        handlers[count++] = switchWorld ? "OnHomePressed" : "OnNextPressed";
        return count;
    }
    const Vellicor::ScreenManager* screens = Vellicor::ScreenManager::Instance();
    const PurchaseScreen* purchase = screens != nullptr ? screens->GetScreen<PurchaseScreen>() : nullptr;
    if (purchase != nullptr && purchase->gameObject().activeInHierarchy()) {
        const PlayerManager* profile = PlayerManager::Instance();
        const bool affordable = profile != nullptr && profile->Coin() >= profile->BurrowbyParkCoinCost();
        handlers[count++] = affordable ? "OnBuyPressed" : "OnClosePressed";
        return count;
    }
    handlers[count++] = switchWorld ? "OnChangeWorldPressed" : "OnPlayPressed";
    return count;
}

ChallengeWorld Autopilot::WorldToPlay(int32_t pendingCoins) const {
    const ChallengeManager* challenges = ChallengeManager::Instance();
    const PlayerManager* profile = PlayerManager::Instance();
    if (challenges == nullptr || profile == nullptr) return ChallengeWorld::Glimmerton;
    const ChallengeWorld current = challenges->World();
    if (!profile->IsBurrowbyParkUnlocked()) {
        const bool affordable = profile->Coin() + pendingCoins >= profile->BurrowbyParkCoinCost();
        return affordable ? ChallengeWorld::BurrowbyPark : ChallengeWorld::Glimmerton;
    }
    const ChallengeWorld other =
        current == ChallengeWorld::Glimmerton ? ChallengeWorld::BurrowbyPark : ChallengeWorld::Glimmerton;
    const WorldChallenges& here = challenges->GetWorldChallenges(current);
    const WorldChallenges& there = challenges->GetWorldChallenges(other);
    // A finished ladder has nothing left to climb; otherwise the lower rank is behind (a tie stays).
    if (there.IsAtLastGroup()) return current;
    if (here.IsAtLastGroup() || there.rank < here.rank) return other;
    return current;
}

bool Autopilot::TapButtonCalling(std::string_view handler) {
    const engine::UISystem* ui = engine::UISystem::Instance();
    const engine::Button* button = ui != nullptr ? ui->TappableButtonCalling(handler) : nullptr;
    if (button == nullptr) return false;
    const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    _input->QueueTap(kMenuFinger, *ui->ScreenPointOf(*rect));
    ++_tapsMade;
    return true;
}

void Autopilot::Play(const InGameCharacter& runner, float speed) {
    if (runner.CurrentMotion() == CharacterMotion::dead || _input == nullptr) return;
    if (_pending != Swipe::None) {
        if (--_pendingFrames > 0) return;
        Perform(_pending);
        _pending = Swipe::None;
        return;
    }
    // One stroke at a time: the finger is still on the glass.
    if (_input->hasQueuedGestures() || engine::Time::time() < _blindUntil) return;
    ScanAhead(runner);
    Swipe swipe = Decide(runner, speed);
    if (swipe == Swipe::None) return;
    if (mistakeRate > 0.0f && _random.Value() < mistakeRate) {
        // A misread obstacle: a stroke at random (or none), and no second look until it has passed.
        const Threat& threat = _lanes[static_cast<std::size_t>(LaneIndex(runner.targetPosition))];
        _blindUntil = engine::Time::time() + threat.distance / std::max(speed, 0.1f) + kMistakeBlindSeconds;
        swipe = static_cast<Swipe>(_random.Range(0, 5));
    }
    if (swipe == Swipe::None) return;
    if (reactionFrames > 0) {
        _pending = swipe;
        _pendingFrames = reactionFrames;
        return;
    }
    Perform(swipe);
}

void Autopilot::ScanAhead(const InGameCharacter& runner) {
    _lanes.fill(Threat{});
    _pickupsQueried = false;
    if (_obstacleMask == 0) return;
    const engine::Vector3 body = runner.transform().position();
    const float half = lookAhead * 0.5f;
    const engine::Vector3 centre(0.0f, 1.0f, body.z + half);
    QueryAround(centre, half + 3.0f);
    CollectDecks();
    ScanWantedPieces(body, centre, half + 3.0f);
    const float front = body.z + kRunnerHalfDepth;
    for (const engine::Collider* hit : _obstacleHits) {
        const Blocker* blocker = hit->gameObject().GetComponent<Blocker>();
        if (blocker == nullptr || !hit->isActiveAndEnabled()) continue;
        const engine::Vector3 lo = hit->boundsMin();
        const engine::Vector3 hi = hit->boundsMax();
        // Passed already (its far face behind the runner's back), or beyond sight.
        if (hi.z < body.z - kRunnerHalfDepth || lo.z - front > lookAhead) continue;
        for (int lane = 0; lane < 3; ++lane) {
            const float x = InGameCharacter::LaneX(static_cast<CharacterPosition>(lane));
            if (hi.x <= x - kRunnerHalfWidth || lo.x >= x + kRunnerHalfWidth) continue;
            const float distance = std::max(0.0f, lo.z - front);
            Threat& threat = _lanes[static_cast<std::size_t>(lane)];
            if (threat.present && threat.distance <= distance) continue;
            threat.present = true;
            threat.distance = distance;
            threat.slide = blocker->Type() == BlockerType::slide;
            threat.jumpable = hi.y <= kJumpableTop || LandableBehind(lo, hi);
        }
    }
}

Autopilot::Swipe Autopilot::Decide(const InGameCharacter& runner, float speed) {
    const int lane = LaneIndex(runner.targetPosition);
    const Threat& threat = _lanes[static_cast<std::size_t>(lane)];
    const float seconds =
        threat.present ? threat.distance / std::max(speed, 0.1f) : std::numeric_limits<float>::infinity();
    if (seconds > kLaneChangeLead) return seconds > kDriftClearSeconds ? Drift(runner, lane, speed) : Swipe::None;
    // Mid-change: let the runner arrive before the next stroke, unless the obstacle is upon it.
    if (runner.currentPosition != runner.targetPosition && seconds > kJumpLead) return Swipe::None;
    const CharacterMotion motion = runner.CurrentMotion();
    // Like most players, it jumps what can be jumped rather than leaving its lane.
    const bool grounded = motion == CharacterMotion::running || motion == CharacterMotion::sliding;
    if (threat.jumpable && !threat.slide && grounded) {
        // Landing on a piece a challenge asks for wants a later, lower jump than clearing it.
        const bool landOn = _wantedDistance[static_cast<std::size_t>(lane)] < threat.distance + kRunnerHalfDepth + 3.0f;
        return seconds > (landOn ? kLandOnLead : kJumpLead) ? Swipe::None : Swipe::Up;
    }
    const Swipe dodge = Dodge(lane, threat);
    if (dodge != Swipe::None) return dodge;
    if (threat.slide) {
        if (motion == CharacterMotion::sliding || seconds > kSlideLead) return Swipe::None;
        return Swipe::Down;
    }
    if (threat.jumpable) {
        if (!grounded || seconds > kJumpLead) return Swipe::None;
        return Swipe::Up;
    }
    // A wall with no free lane beside it: no stroke saves the runner.
    return Swipe::None;
}

void Autopilot::QueryAround(const engine::Vector3& centre, float radius) {
    _obstacleHits.clear();
    _deckHits.clear();
    _pickupHits.clear();
    engine::Physics::OverlapSphere(centre, radius, _obstacleMask | _platformMask | _pickupMask, _hits,
                                   engine::QueryTriggerInteraction::Collide);
    for (engine::Collider* hit : _hits) {
        // NOTE: the query returns only colliders on the mask's layers, so the layer is 0..31 here.
        const std::uint32_t bit = 1u << hit->gameObject().layer();
        if ((bit & _obstacleMask) != 0) _obstacleHits.push_back(hit);
        if ((bit & _platformMask) != 0) _deckHits.push_back(hit);
        if ((bit & _pickupMask) != 0) _pickupHits.push_back(hit);
    }
    _pickupsQueried = true;
}

void Autopilot::CollectDecks() {
    _decks.clear();
    for (const engine::Collider* hit : _deckHits) {
        if (hit->isActiveAndEnabled()) _decks.push_back({hit->boundsMin(), hit->boundsMax()});
    }
}

// The same reading of a vehicle as the content check's: a front low enough to land on, with a deck
// in its lane starting right at it.
bool Autopilot::LandableBehind(const engine::Vector3& lo, const engine::Vector3& hi) const {
    if (hi.y > kLandableTop) return false;
    return std::any_of(_decks.begin(), _decks.end(), [&](const Deck& deck) {
        const bool sameLane = deck.hi.x > lo.x && deck.lo.x < hi.x;
        return sameLane && deck.hi.y >= hi.y - 0.05f && deck.hi.y <= kLandableTop &&
               deck.lo.z >= lo.z - kLandingReach && deck.lo.z <= hi.z + kLandingReach;
    });
}

// With the way ahead clear, one lane towards the richer neighbour, if nothing blocks it soon.
Autopilot::Swipe Autopilot::Drift(const InGameCharacter& runner, int lane, float speed) {
    if (runner.currentPosition != runner.targetPosition || _pickupMask == 0) return Swipe::None;
    ScanPickups(runner);
    const auto clear = [&](int other) {
        const Threat& there = _lanes[static_cast<std::size_t>(other)];
        return !there.present || there.distance / std::max(speed, 0.1f) > kDriftClearSeconds;
    };
    const float here = _pickupValue[static_cast<std::size_t>(lane)] + WantedValue(lane);
    float best = here;
    Swipe choice = Swipe::None;
    for (const int other : {lane - 1, lane + 1}) {
        if (other < 0 || other > 2 || !clear(other)) continue;
        const float value = _pickupValue[static_cast<std::size_t>(other)] + WantedValue(other);
        if (value > best) {
            best = value;
            choice = other < lane ? Swipe::Left : Swipe::Right;
        }
    }
    return choice;
}

void Autopilot::ScanPickups(const InGameCharacter& runner) {
    _pickupValue.fill(0.0f);
    const engine::Vector3 body = runner.transform().position();
    const float half = lookAhead * 0.5f;
    // The scan ahead looked at the same sphere this frame, unless it had no obstacles to look for.
    if (!_pickupsQueried) {
        engine::Physics::OverlapSphere(engine::Vector3(0.0f, 1.0f, body.z + half), half + 3.0f, _pickupMask,
                                       _pickupHits, engine::QueryTriggerInteraction::Collide);
    }
    for (const engine::Collider* hit : _pickupHits) {
        const Collectable* pickup = hit->gameObject().GetComponent<Collectable>();
        if (pickup == nullptr || !hit->isActiveAndEnabled()) continue;
        const engine::Vector3 at = hit->transform().position();
        if (at.z < body.z || at.z - body.z > lookAhead) continue;
        const int nearest = at.x < -1.0f ? 0 : (at.x > 1.0f ? 2 : 1);
        const bool coin = hit->gameObject().GetComponent<CoinCollectable>() != nullptr;
        _pickupValue[static_cast<std::size_t>(nearest)] += coin ? 1.0f : kThemedPickupWeight;
    }
}

// The challenge volumes ahead (a trolley's basket, a van's roof) that count for an unfinished
// challenge of the current world.
void Autopilot::ScanWantedPieces(const engine::Vector3& body, const engine::Vector3& centre, float radius) {
    _wantedDistance.fill(std::numeric_limits<float>::infinity());
    const ChallengeManager* challenges = ChallengeManager::Instance();
    if (challenges == nullptr) return;
    const auto wanted = [&](ChallengeAttribute attribute) {
        for (const auto& record : challenges->CurrentWorld().activeChallenges) {
            if (record && !record->IsComplete() && record->Attribute() == attribute) return true;
        }
        return false;
    };
    // Most of the time no unfinished challenge asks for a piece: no need to look for one.
    const auto& pieces = PieceAttributes();
    const bool anyWanted = std::any_of(pieces.begin(), pieces.end(), wanted);
    if (!anyWanted) return;
    engine::Physics::OverlapSphere(centre, radius, ~(_obstacleMask | _pickupMask | _platformMask), _hits,
                                   engine::QueryTriggerInteraction::Collide);
    for (const engine::Collider* hit : _hits) {
        const ChallengeTrigger* piece = hit->gameObject().GetComponent<ChallengeTrigger>();
        if (piece == nullptr || !piece->isEnabled() || !hit->isActiveAndEnabled()) continue;
        const std::optional<ChallengeAttribute> attribute = ChallengeTrigger::AttributeFor(piece->triggerType());
        const engine::Vector3 at = hit->transform().position();
        if (!attribute || !wanted(*attribute) || at.z < body.z || at.z - body.z > lookAhead) continue;
        float& nearest = _wantedDistance[static_cast<std::size_t>(at.x < -1.0f ? 0 : (at.x > 1.0f ? 2 : 1))];
        nearest = std::min(nearest, at.z - body.z);
    }
}

float Autopilot::WantedValue(int lane) const {
    return std::isfinite(_wantedDistance[static_cast<std::size_t>(lane)]) ? kWantedPieceWeight : 0.0f;
}

Autopilot::Swipe Autopilot::Dodge(int lane, const Threat& threat) {
    const auto safe = [&](int other) {
        if (other < 0 || other > 2) return false;
        const Threat& there = _lanes[static_cast<std::size_t>(other)];
        return !there.present || there.distance > threat.distance + kSafeMargin;
    };
    const bool left = safe(lane - 1);
    const bool right = safe(lane + 1);
    if (left && right) {
        // Both free: the one whose next obstacle is further, or a coin toss.
        const Threat& l = _lanes[static_cast<std::size_t>(lane - 1)];
        const Threat& r = _lanes[static_cast<std::size_t>(lane + 1)];
        const float dl = l.present ? l.distance : lookAhead * 2.0f;
        const float dr = r.present ? r.distance : lookAhead * 2.0f;
        if (dl == dr) return _random.Value() < 0.5f ? Swipe::Left : Swipe::Right;
        return dl > dr ? Swipe::Left : Swipe::Right;
    }
    if (left) return Swipe::Left;
    if (right) return Swipe::Right;
    return Swipe::None;
}

void Autopilot::Perform(Swipe swipe) {
    if (_input == nullptr) return;
    const engine::ScreenMetrics screen = _input->screen();
    const engine::Vector2 from(static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f);
    engine::Vector2 direction(0.0f, 0.0f);
    // Screen y grows upward in touch positions, as the swipe angle reads them.
    switch (swipe) {
        case Swipe::Left: direction = {-1.0f, 0.0f}; break;
        case Swipe::Right: direction = {1.0f, 0.0f}; break;
        case Swipe::Up: direction = {0.0f, 1.0f}; break;
        case Swipe::Down: direction = {0.0f, -1.0f}; break;
        case Swipe::None: return;
    }
    _input->QueueSwipe(0, from, from + direction * kStrokePixels, kStrokeFrames);
    ++_swipesMade;
}

bool Autopilot::ApplySkill(std::string_view name) {
    struct Skill {
        std::string_view name;
        int reactionFrames;
        float mistakeRate;
    };
    static constexpr Skill kSkills[] = {{"best", 0, 0.0f}, {"good", 2, 0.03f}, {"fair", 4, 0.08f}, {"weak", 10, 0.4f}};
    for (const Skill& s : kSkills) {
        if (s.name == name) {
            reactionFrames = s.reactionFrames;
            mistakeRate = s.mistakeRate;
            return true;
        }
    }
    return false;
}
