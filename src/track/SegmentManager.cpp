#include "track/SegmentManager.h"

#include "challenges/ChallengeManager.h"
#include "framework/SoundManager.h"
#include "framework/TransitonScreen.h"
#include "game_flow/EventHandler.h"
#include "game_flow/EventManager.h"
#include "game_flow/Events.h"
#include "game_flow/GameConstants.h"
#include "game_flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/scene/InstanceReset.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/tween/Tweens.h"
#include "profile/Character.h"
#include "profile/PlayerManager.h"
#include "track/InstancePool.h"
#include "track/SegmentPool.h"

#include <algorithm>
#include <array>

engine::Ref<SegmentManager> SegmentManager::_instance;

namespace {
// From this challenge rank on, a fresh track draws only secondary segments.
constexpr int32_t kPartyRank = 40;

bool IsRunning() {
    const GameManager* game = GameManager::Instance();
    return game && game->currentGameStatus == GameStatus::running;
}

// Without a profile the tutorial counts as complete, as the run manager assumes.
bool IsTutorialComplete() {
    const PlayerManager* profile = PlayerManager::Instance();
    return !profile || profile->IsTutorialComplete;
}

// A uniformly random non-empty entry; an empty slot is never the answer.
std::shared_ptr<engine::Prefab> RandomTemplate(const Zone::Templates& list) {
    int usable = 0;
    for (const auto& t : list) usable += t ? 1 : 0;
    if (usable == 0) return nullptr;
    int pick = engine::Random::Range(0, usable);
    for (const auto& t : list) {
        if (t && pick-- == 0) return t;
    }
    return nullptr;
}

void AddUnique(std::vector<std::shared_ptr<engine::Prefab>>& to, const Zone::Templates& list) {
    for (const auto& t : list) {
        if (t && std::find(to.begin(), to.end(), t) == to.end()) to.push_back(t);
    }
}

int FreeScenery(const InstancePool& pool, const std::string& name) {
    int count = 0;
    for (const auto& ref : pool.SceneryPool()) {
        const engine::GameObject* piece = ref.Get();
        count += piece && !piece->activeSelf() && piece->name() == name ? 1 : 0;
    }
    return count;
}

bool Offers(const Zone* zone, const std::shared_ptr<engine::Prefab>& t) {
    if (!zone) return false;
    const auto& primary = zone->PrimarySegmentTemplates();
    const auto& secondary = zone->SecondarySegmentTemplates();
    return std::find(primary.begin(), primary.end(), t) != primary.end() ||
           std::find(secondary.begin(), secondary.end(), t) != secondary.end();
}

bool HasTemplate(const Zone::Templates& list) {
    for (const auto& t : list) {
        if (t) return true;
    }
    return false;
}
}  // namespace

SegmentManager* SegmentManager::Instance() { return _instance.Get(); }

float SegmentManager::DeltaStep() const { return _currentSpeed * engine::Time::deltaTime(); }

void SegmentManager::Awake() {
    if (SegmentManager* existing = _instance.Get(); existing && existing != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    _instance = this;
    _currentSegments.reserve(kLiveSegments + 1);
}

void SegmentManager::OnDestroy() {
    if (!IsRegistered()) return;
    if (_listening) {
        EventManager::StopListening(Events::StartFlying, EventHandler::Bind(this, &SegmentManager::OnStartFlying));
        EventManager::StopListening(Events::EndFlying, EventHandler::Bind(this, &SegmentManager::OnEndFlying));
        EventManager::StopListening(Events::WorldChange, EventHandler::Bind(this, &SegmentManager::OnWorldChange));
        EventManager::StopListening(Events::GameStart, EventHandler::Bind(this, &SegmentManager::OnGameStart));
    }
    _speedTween.Kill();
    _rewindSequence.Kill();
    _instance.Reset();
}

void SegmentManager::Start() {
    if (!IsRegistered()) return;
    if (!segmentParent) {
        engine::Log::Error("SegmentManager '{}' has no segmentParent; set it to the moving parent of the track. "
                           "Using a new child object instead",
                           name());
        segmentParent = &engine::GameObject::Create("SegmentParent", &transform())->transform();
    }
    // The track moves as one every step: physics keeps its volumes relative to it.
    segmentParent->SetCarrier(true);
    SegmentPool::Acquire();
    ResetWorld();
    EventManager::StartListening(Events::StartFlying, EventHandler::Bind(this, &SegmentManager::OnStartFlying));
    EventManager::StartListening(Events::EndFlying, EventHandler::Bind(this, &SegmentManager::OnEndFlying));
    EventManager::StartListening(Events::WorldChange, EventHandler::Bind(this, &SegmentManager::OnWorldChange));
    EventManager::StartListening(Events::GameStart, EventHandler::Bind(this, &SegmentManager::OnGameStart));
    _listening = true;
    if (ChallengeManager* challenges = ChallengeManager::Instance()) {
        _onlySecondariesRequested =
            challenges->OnlyUseSecondariesRequested.Connect([this] { OnlyUseSecondaries(true); });
    }
    _poolBeforeSceneSwap =
        Vellicor::TransitonScreen::WillSwapGameScene().Connect([this] { KeepSegmentsForNextScene(); });
    CreateInitialSegments();
}

void SegmentManager::ResetWorld() {
    const ChallengeManager* challenges = ChallengeManager::Instance();
    const size_t current = challenges ? static_cast<size_t>(challenges->World()) : 0;
    _world = current < _worldZones.size() ? &_worldZones[current] : nullptr;
    if (!_world) {
        engine::Log::Error("SegmentManager '{}' has no worldZones entry for world {}; add one per world", name(),
                           current);
    }
    for (size_t i = 0; i < _worldZones.size(); ++i) {
        if (engine::GameObject* skyline = _worldZones[i].skyline.Get()) skyline->SetActive(i == current);
    }
    CollectTemplates();
}

void SegmentManager::CollectTemplates() {
    _worldTemplates.clear();
    if (!_world) return;
    // In the order a run meets them, so a short first menu still builds what the first segments lay:
    // the tutorial, the first zone, the boost landing, then the later zones. The tutorial's only
    // while it is still to be played: once done, it is not laid again.
    if (!IsTutorialComplete() && _world->tutorialZone) {
        AddUnique(_worldTemplates, _world->tutorialZone->PrimarySegmentTemplates());
    }
    bool landingAdded = false;
    for (const auto& zone : _world->zones) {
        if (!zone) continue;
        AddUnique(_worldTemplates, zone->PrimarySegmentTemplates());
        if (MayDrawSecondaries(*zone)) AddUnique(_worldTemplates, zone->SecondarySegmentTemplates());
        if (!landingAdded && _world->boostTransitionZone) {
            AddUnique(_worldTemplates, _world->boostTransitionZone->PrimarySegmentTemplates());
            landingAdded = true;
        }
    }
    // A world without zones still lands its boosts.
    if (_world->boostTransitionZone) AddUnique(_worldTemplates, _world->boostTransitionZone->PrimarySegmentTemplates());
    CollectLandingOnly();
    CollectFigureModels();
}

bool SegmentManager::MayDrawSecondaries(const Zone& zone) const {
    if (!zone.RandomizeSegments()) return false;
    const ChallengeManager* challenges = ChallengeManager::Instance();
    // NOTE: from this rank on a fresh track uses only secondaries (see CreateInitialSegments).
    const bool partyRank = challenges && challenges->ChallengeRank() >= kPartyRank;
    return zone.ProbabilityOfSecondary() > 0.0f || _onlyUseSecondaries || partyRank;
}

void SegmentManager::OnlyUseSecondaries(bool value) {
    if (_onlyUseSecondaries == value) return;
    _onlyUseSecondaries = value;
    // What a run may draw changed: the next menu builds ahead for it.
    CollectTemplates();
    _builtAhead = false;
}

void SegmentManager::CollectLandingOnly() {
    _landingOnly.clear();
    const Zone* landing = _world ? _world->boostTransitionZone.get() : nullptr;
    if (!landing) return;
    const Zone* tutorial = IsTutorialComplete() ? nullptr : _world->tutorialZone.get();
    for (const auto& t : landing->PrimarySegmentTemplates()) {
        if (!t || Offers(tutorial, t)) continue;
        const bool zoned = std::any_of(_world->zones.begin(), _world->zones.end(),
                                       [&t](const std::shared_ptr<Zone>& zone) { return Offers(zone.get(), t); });
        if (!zoned && std::find(_landingOnly.begin(), _landingOnly.end(), t) == _landingOnly.end()) {
            _landingOnly.push_back(t);
        }
    }
}

void SegmentManager::CollectFigureModels() {
    _figureModels.clear();
    const PlayerManager* profile = PlayerManager::Instance();
    if (!profile) return;
    for (const auto& character : profile->CharacterData()) {
        std::shared_ptr<engine::Prefab> model = character ? character->CharacterTemplate() : nullptr;
        if (model && std::find(_figureModels.begin(), _figureModels.end(), model) == _figureModels.end()) {
            _figureModels.push_back(std::move(model));
        }
    }
}

void SegmentManager::CreateInitialSegments() {
    if (!_world || _world->zones.empty()) {
        engine::Log::Error("SegmentManager '{}': the current world has no zones; add them to worldZones", name());
        return;
    }
    _currentZone = _world->zones[std::min(static_cast<size_t>(_currentZoneIdx), _world->zones.size() - 1)];
    _currentSegments.clear();
    const ChallengeManager* challenges = ChallengeManager::Instance();
    if (challenges && challenges->ChallengeRank() >= kPartyRank) _onlyUseSecondaries = true;
    for (int i = 0; i < kLiveSegments; ++i) {
        if (Segment* segment = CreateSegment(_spawnPosition)) AddSegment(*segment);
    }
}

void SegmentManager::FixedUpdate() {
    if (!IsRegistered() || !IsRunning() || _currentSegments.empty()) return;
    if (const Segment* oldest = _currentSegments.front().Get(); !oldest || oldest->IsOutOfCamera()) CycleSegments();
    if (_isRewinding) return;
    engine::Transform* parent = segmentParent.Get();
    if (!parent) return;
    engine::Vector3 p = parent->localPosition();
    p.z -= _currentSpeed * engine::Time::deltaTime();
    parent->SetLocalPosition(p);
}

void SegmentManager::Update() {
    if (!IsRegistered()) return;
    BuildAhead();
    engine::GameObject* lines = speedParticles.Get();
    if (!lines) return;
    const bool show = IsRunning() && _currentSpeed > kSpeedParticlesThreshold;
    if (lines->activeSelf() != show) lines->SetActive(show);
}

void SegmentManager::BuildAhead() {
    // Out of a run only, and never in the first frames, which the player waits for.
    if (_framesSinceStart < kQuietFramesAfterStart) {
        ++_framesSinceStart;
        return;
    }
    if (_builtAhead || IsRunning()) return;
    // A few pieces per menu frame: the first menu is short, and a copy built in a run costs a lay.
    for (int i = 0; i < kBuildsPerMenuFrame && !_builtAhead; ++i) BuildOneAhead();
}

void SegmentManager::OnGameStart() {
    // A run that starts before the menu has built everything would build the rest in its lays:
    // the start waits for it instead.
    // NOTE: bounded, for a template that cannot be built keeps asking for another try.
    constexpr int kMostPieces = 4096;
    int built = 0;
    while (!_builtAhead && built < kMostPieces) {
        BuildOneAhead();
        ++built;
    }
    if (!_builtAhead) {
        engine::Log::Error("SegmentManager '{}': building ahead did not finish in {} pieces; a template of the world "
                           "fails to build (see the errors above)",
                           name(), kMostPieces);
    }
}

void SegmentManager::BuildOneAhead() {
    // Scenery first: a piece the pool lacks costs a lay the most; then the pickups' stock.
    if (WarmScenery()) return;
    if (InstancePool* pickups = InstancePool::Instance(); pickups && pickups->Restock()) return;
    // One copy of each template before any second one: the first lays of a run each find one.
    SegmentPool* pool = SegmentPool::Instance();
    if (!pool) {
        _builtAhead = true;
        return;
    }
    // Every zone of the world: one run may cross them all, and a copy built in a run costs a lay.
    const std::span<const std::shared_ptr<engine::Prefab>> wanted = _worldTemplates;
    // A trail for each live segment: the take-off lays two in a frame that lays no segment. Figures
    // as segments, but per spot. A landing is laid once per boost and boosts lie further apart than
    // the live segments reach, so its one copy is always back.
    if (!pool->BuildAhead(wanted, 1) && !pool->BuildAhead(_boostCoinTemplates, kLiveSegments) &&
        !pool->BuildAhead(_figureModels, 1) && !pool->BuildAhead(wanted, kCopiesAhead, _landingOnly) &&
        !pool->BuildAhead(_figureModels, kFiguresAhead)) {
        _builtAhead = true;
    }
}

bool SegmentManager::WarmScenery() {
    InstancePool* pool = InstancePool::Instance();
    SegmentPool* shelf = SegmentPool::Instance();
    if (!pool || !shelf || !_world) return false;
    constexpr int kNeeded = kSceneryAhead;
    // As the templates, for every zone of the world.
    for (const auto& zone : _world->zones) {
        if (!zone) continue;
        for (const auto& piece : Segment::ZoneScenery(*zone)) {
            if (!piece) continue;
            const int lacking = kNeeded - FreeScenery(*pool, piece->name()) - WornScenery(piece->name());
            if (lacking <= 0) continue;
            // Taken all at once, the pool clones what it lacks, and keeps it once given back. Made
            // on the inactive shelf, a piece first wakes when a segment wears it, as a fresh one would.
            std::array<engine::GameObject*, kNeeded> taken{};
            for (int i = 0; i < kNeeded - WornScenery(piece->name()); ++i) {
                taken[static_cast<size_t>(i)] = pool->GetScenery(piece->name(), {0.0f, 0.0f, 0.0f}, &shelf->Shelf());
            }
            for (engine::GameObject* t : taken) pool->ReturnScenery(t);
            // A name the pool cannot make is left for the segments to report.
            return taken.front() != nullptr;
        }
    }
    return false;
}

int SegmentManager::WornScenery(const std::string& name) const {
    int count = 0;
    for (const auto& ref : _currentSegments) {
        const Segment* segment = ref.Get();
        const engine::GameObject* piece = segment ? segment->Scenery() : nullptr;
        count += piece && piece->name() == name ? 1 : 0;
    }
    return count;
}

void SegmentManager::Drop(Segment& segment) {
    if (SegmentPool* pool = SegmentPool::Instance()) {
        pool->Give(segment.gameObject());
    } else {
        engine::Object::Destroy(&segment.gameObject());
    }
}

void SegmentManager::CycleSegments() {
    Segment* taken = _currentSegments.front().Get();
    _currentSegments.erase(_currentSegments.begin());
    Segment* next = _currentSegments.empty() ? nullptr : _currentSegments.front().Get();
    if (taken) {
        taken->ReturnPooledObjects(next);
        Drop(*taken);
    }
    if (_currentSegments.empty()) return;
    if (Segment* segment = CreateSegment(_spawnPosition)) AddSegment(*segment);
}

std::shared_ptr<engine::Prefab> SegmentManager::SelectRandomSegment(const Zone& zone) {
    if (zone.ProbabilityOfSecondary() > 0.0f || _onlyUseSecondaries) {
        if (!HasTemplate(zone.SecondarySegmentTemplates())) {
            engine::Log::Warning("Probability of using secondary segments is greater than 0, but none have been "
                                 "supplied (zone '{}': add secondarySegmentTemplates)",
                                 zone.name());
        } else {
            const float r = engine::Random::Value();
            if (r > 1.0f - zone.ProbabilityOfSecondary() || _onlyUseSecondaries) {
                return RandomTemplate(zone.SecondarySegmentTemplates());
            }
        }
    }
    return RandomTemplate(zone.PrimarySegmentTemplates());
}

std::shared_ptr<engine::Prefab> SegmentManager::ChooseTemplate(const Zone& zone) {
    if (zone.RandomizeSegments()) return SelectRandomSegment(zone);
    const auto& primaries = zone.PrimarySegmentTemplates();
    const auto index = static_cast<size_t>(_zoneSegmentCount);
    return index < primaries.size() ? primaries[index] : nullptr;
}

engine::GameObject* SegmentManager::Lay(const engine::Prefab& chosen, const engine::Vector3& spawnPosition) {
    SegmentPool* pool = SegmentPool::Instance();
    if (engine::GameObject* kept = pool ? pool->Take(chosen, *segmentParent, spawnPosition) : nullptr) return kept;
    engine::InstantiateOptions options;
    options.parent = segmentParent.Get();
    options.position = spawnPosition;
    options.worldSpace = false;
    return engine::InstantiateChecked(chosen, options).root;
}

Segment* SegmentManager::CreateSegment(const engine::Vector3& spawnPosition) {
    // A zone that yields no template is skipped; bounded, so a world with none cannot hang the game.
    std::shared_ptr<engine::Prefab> chosen;
    const size_t attempts = (_world ? _world->zones.size() : 0) + 2;
    for (size_t i = 0; i < attempts && !chosen; ++i) {
        if (_currentZone) chosen = ChooseTemplate(*_currentZone);
        if (chosen) break;
        engine::Log::Error("Zone '{}' yields no segment template for segment {} (check primarySegmentTemplates{}); "
                           "skipping the zone",
                           _currentZone ? _currentZone->name() : "(none)", _zoneSegmentCount,
                           _currentZone && !_currentZone->RandomizeSegments() ? " up to segmentCount" : "");
        AdvanceZone();
    }
    if (!chosen) return nullptr;

    if (_boostSegmentsRemaining == 1) {
        const Zone* landing = _world ? _world->boostTransitionZone.get() : nullptr;
        if (auto t = landing ? RandomTemplate(landing->PrimarySegmentTemplates()) : nullptr) {
            chosen = t;
        } else {
            engine::Log::Error("SegmentManager '{}': the world's boostTransitionZone has no primary templates; the "
                               "boost lands on an ordinary segment",
                               name());
        }
    }

    engine::GameObject* object = Lay(*chosen, spawnPosition);
    if (!object) return nullptr;
    Segment* segment = object->GetComponent<Segment>();
    if (!segment) {
        engine::Log::Error("Segment template '{}' has no Segment component at its root; add one", chosen->assetName());
        segment = object->AddComponent<Segment>();
    }
    segment->SetZone(_currentZone);
    if (_boostSegmentsRemaining > 1) LayCoinTrail(*segment);
    // NOTE: set either way: a kept segment may have landed a boost before.
    segment->SetIsBoostLandingSegment(_boostSegmentsRemaining == 1);
    _spawnPosition.z += segment->Length();
    if (_boostSegmentsRemaining > 0) --_boostSegmentsRemaining;
    return segment;
}

void SegmentManager::AddSegment(Segment& segment) {
    segment.SetZoneSegmentIndex(_zoneSegmentCount);
    _currentSegments.emplace_back(&segment);
    ++_zoneSegmentCount;
    ++_segmentCountSinceBoost;
    if (_currentZone && _zoneSegmentCount == _currentZone->SegmentCount()) AdvanceZone();

    Segment* oldest = _currentSegments.front().Get();
    if (oldest && oldest != _playerSegment.Get()) {
        _playerSegment = oldest;
        if (!_isBoostFlying && oldest->GetZone()) SetSpeed(oldest->GetZone()->StartSpeed(), true);
        CurrentSegmentDidChange(*oldest);
    }
    EventManager::TriggerEvent(Events::SegmentAdded);
}

void SegmentManager::AdvanceZone() {
    if (!_world) return;
    const auto& zones = _world->zones;
    // A world without a tutorial zone plays on as if the tutorial were done.
    if (IsTutorialComplete() || !_world->tutorialZone || _currentZone == _world->tutorialZone) {
        if (_currentZoneIdx >= static_cast<int32_t>(zones.size()) - 1) return;
        ++_currentZoneIdx;
        _zoneSegmentCount = 0;
        _currentZone = zones[static_cast<size_t>(_currentZoneIdx)];
    } else {
        _zoneSegmentCount = 0;
        _currentZone = _world->tutorialZone;
    }
}

void SegmentManager::SetSpeed(float speed, bool smooth) {
    _speedTween.Kill();
    if (smooth && _currentSpeed != 0.0f) {
        const auto get = [this] { return _currentSpeed; };
        const auto set = [this](float v) { _currentSpeed = v; };
        _speedTween = engine::Tweens::To<float>(get, set, speed, kSpeedChangeSeconds)
                          .SetEase(engine::Ease::Linear)
                          .SetTarget(this);
    } else {
        _currentSpeed = speed;
    }
}

void SegmentManager::LayCoinTrail(Segment& segment) {
    const auto trail = RandomTemplate(_boostCoinTemplates);
    if (!trail) {
        engine::Log::Error("SegmentManager '{}' has no boostCoinTemplates; the boost section has no coin trail",
                           name());
        return;
    }
    const engine::Vector3 at{0.0f, GameConstants::Instance().BoostFlyHeight(), 0.0f};
    // A kept trail when the pool has one: the take-off lays two in a frame that lays no segment.
    SegmentPool* pool = SegmentPool::Instance();
    engine::GameObject* laid = pool ? pool->Take(*trail, segment.transform(), at) : nullptr;
    if (laid == nullptr) {
        engine::InstantiateOptions options;
        options.parent = &segment.transform();
        options.position = at;
        options.worldSpace = false;
        laid = engine::InstantiateChecked(*trail, options).root;
    }
    if (laid != nullptr) segment.AddCoinTrail(*laid);
}

void SegmentManager::OnStartFlying() {
    _isBoostFlying = true;
    const GameConstants& constants = GameConstants::Instance();
    SetSpeed(constants.BoostFlySpeed(), false);
    _segmentCountSinceBoost = 0;
    _boostSegmentsRemaining = BoostSegmentCount() - static_cast<int32_t>(_currentSegments.size()) + 1;
    const Segment* player = _playerSegment.Get();
    for (const auto& ref : _currentSegments) {
        if (Segment* segment = ref.Get(); segment && segment != player) LayCoinTrail(*segment);
    }
}

int32_t SegmentManager::BoostSegmentCount() {
    const int32_t count = GameConstants::Instance().BoostSegmentCount();
    if (count >= kLiveSegments) return count;
    // Fewer would never make a landing segment and the runner would fly for ever.
    if (!_boostCountWarned) {
        _boostCountWarned = true;
        engine::Log::Warning("data/GameConstants.json: boostSegmentCount {} is below the {} live segments, so a "
                             "boost would never land; flying {} segments instead. Set it to {} or more",
                             count, kLiveSegments, kLiveSegments, kLiveSegments);
    }
    return kLiveSegments;
}

void SegmentManager::OnEndFlying() {
    if (const Segment* landing = _playerSegment.Get(); landing && landing->GetZone()) {
        SetSpeed(landing->GetZone()->StartSpeed(), false);
    }
    _isBoostFlying = false;
}

void SegmentManager::ClearSegments() {
    for (const auto& ref : _currentSegments) {
        if (Segment* segment = ref.Get()) {
            segment->ReturnPooledObjects(nullptr);
            Drop(*segment);
        }
    }
    _currentSegments.clear();
}

void SegmentManager::KeepSegmentsForNextScene() {
    PoolSegments();
    SegmentPool* pool = SegmentPool::Instance();
    if (!pool) return;
    // Behind the closed curtain. NOTE: only where a copy is lacking, so no more is kept than the
    // menu would build ahead; the rest go with the scene.
    for (auto it = _currentSegments.begin(); it != _currentSegments.end();) {
        Segment* segment = it->Get();
        if (segment && pool->Lacks(segment->gameObject(), CopiesAhead(segment->gameObject()))) {
            if (segment == _playerSegment.Get()) _playerSegment.Reset();
            pool->Give(segment->gameObject());
            it = _currentSegments.erase(it);
        } else {
            ++it;
        }
    }
}

int SegmentManager::CopiesAhead(const engine::GameObject& copy) const {
    const void* source = engine::InstanceReset::SourceOf(copy);
    const bool landing = std::any_of(_landingOnly.begin(), _landingOnly.end(), [source](const auto& t) {
        return engine::InstanceReset::SourceOf(*t) == source;
    });
    return landing ? 1 : kCopiesAhead;
}

void SegmentManager::OnWorldChange() {
    ResetWorld();
    _builtAhead = false;
    ClearSegments();
    _spawnPosition = {0.0f, 0.0f, 0.0f};
    _currentZoneIdx = 0;
    _zoneSegmentCount = 0;
    _segmentCountSinceBoost = 0;
    CreateInitialSegments();
}

void SegmentManager::PoolSegments() {
    for (const auto& ref : _currentSegments) {
        if (Segment* segment = ref.Get()) segment->ReturnPooledObjects(nullptr);
    }
}

void SegmentManager::Rewind() {
    engine::Transform* parent = segmentParent.Get();
    if (!parent) return;
    _rewindSequence.Kill();
    _isRewinding = true;
    engine::Sequence& sequence = engine::Tweens::Sequence();
    sequence.AppendInterval(1.0f)
        .AppendCallback([this] {
            auto* sound = Vellicor::SoundManager::Instance();
            if (sound && _rewindSound) sound->PlaySingle(_rewindSound);
        })
        .AppendInterval(0.25f)
        .Append(engine::Tweens::MoveBy(*parent, {0.0f, 0.0f, kRewindDistance}, 1.0f))
        .AppendCallback([this] { _isRewinding = false; });
    sequence.SetTarget(this);
    _rewindSequence = sequence;
}

void SegmentManager::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<SegmentManager>()
        .Field("segmentParent", &SegmentManager::segmentParent)
        .Field("speedParticles", &SegmentManager::speedParticles)
        .Field("worldZones", &SegmentManager::_worldZones)
        .Field("boostCoinTemplates", &SegmentManager::_boostCoinTemplates)
        .Field("rewindSound", &SegmentManager::_rewindSound)
        .Method("Rewind", &SegmentManager::Rewind)
        .Method("PoolSegments", &SegmentManager::PoolSegments);
}
