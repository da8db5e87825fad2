#pragma once
// SegmentManager: the endless track. Moves the parent of the live segments toward the runner,
// drops the oldest behind it and appends a new one far ahead, zone by zone; lays boost sections,
// rewinds after a tutorial death and rebuilds the track when the world changes.

#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/TweenHandle.h"
#include "track/Segment.h"
#include "track/WorldZone.h"
#include "track/Zone.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
class Prefab;
class Transform;
}  // namespace engine

class SegmentPool;

class SegmentManager : public engine::Component {
    LANES_COMPONENT(SegmentManager)
public:
    static constexpr int32_t minSegmentCountBeforeFirstBoost = 2;
    static constexpr int32_t minSegmentCountAfterBoost = 14;
    static constexpr float defaultSegmentLength = Segment::defaultSegmentLength;
    // Live segments at any time.
    static constexpr int kLiveSegments = 3;
    static constexpr float kSpeedChangeSeconds = 2.0f;
    // Above this the speed lines show.
    static constexpr float kSpeedParticlesThreshold = 15.0f;
    static constexpr float kRewindDistance = 11.0f;
    // Frames after start in which no segment is built ahead of need.
    static constexpr int kQuietFramesAfterStart = 2;
    // Free copies of each template built ahead: draws are independent, so every live segment may
    // be the same one.
    static constexpr int kCopiesAhead = kLiveSegments;
    // Figure spots a segment template holds at most (the content check holds templates to it).
    static constexpr int kFigureSpotsPerSegment = 2;
    // Free copies of each character's model built ahead: every spot of every live segment may
    // stand the same character.
    static constexpr int kFiguresAhead = kLiveSegments * kFigureSpotsPerSegment;
    // Pieces of each scenery template kept ready, worn or free: one more is cloned when first
    // drawn and kept. NOTE: memory grows with this, as every zone's every piece is filled.
    // Pieces built ahead per menu frame.
    static constexpr int kBuildsPerMenuFrame = 4;
    static constexpr int kSceneryAhead = kLiveSegments + 1;

    using CurrentSegmentChangedEvent = engine::Signal<Segment&>;

    // The scene's manager; nullptr when there is none.
    static SegmentManager* Instance();

    float CurrentSpeed() const { return _currentSpeed; }
    // CurrentSpeed times this frame's scaled time, in units.
    float DeltaStep() const;
    bool IsRewinding() const { return _isRewinding; }
    bool CanSpawnBoost() const { return _segmentCountSinceBoost >= minSegmentCountAfterBoost; }
    bool IsBoostFlying() const { return _isBoostFlying; }
    // The segment the runner is on (the oldest live one).
    Segment* PlayerSegment() const { return _playerSegment.Get(); }
    // Live segments, oldest first.
    const std::vector<engine::Ref<Segment>>& CurrentSegments() const { return _currentSegments; }
    const std::shared_ptr<Zone>& CurrentZone() const { return _currentZone; }
    // The current world's tutorial zone; nullptr without one.
    const Zone* TutorialZone() const { return _world ? _world->tutorialZone.get() : nullptr; }
    int32_t CurrentZoneIdx() const { return _currentZoneIdx; }
    int32_t SegmentCountSinceBoost() const { return _segmentCountSinceBoost; }
    bool UsesOnlySecondaries() const { return _onlyUseSecondaries; }

    CurrentSegmentChangedEvent CurrentSegmentDidChange;

    void OnlyUseSecondaries(bool value);
    // The tutorial death: the track stops, then runs the last few units back.
    void Rewind();
    // Every live segment hands its pooled objects back; the segments stay.
    void PoolSegments();
    // Linear over 2 s when `smooth` and the track is moving; at once otherwise.
    void SetSpeed(float speed, bool smooth);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    static void RegisterType();

    // Configuration.
    engine::Ref<engine::Transform> segmentParent;
    engine::Ref<engine::GameObject> speedParticles;
    std::vector<WorldZone> _worldZones;
    std::vector<std::shared_ptr<engine::Prefab>> _boostCoinTemplates;
    std::shared_ptr<engine::AudioClip> _rewindSound;

private:
    bool IsRegistered() const { return Instance() == this; }
    void ResetWorld();
    void CreateInitialSegments();
    void CycleSegments();
    // Every segment template the current world may lay, each once.
    void CollectTemplates();
    // True when `zone` may draw its secondary templates: it draws at random, and either by chance
    // or because only secondaries are used.
    bool MayDrawSecondaries(const Zone& zone) const;
    // The boost landing's templates that no zone lays: one copy of each is built ahead, not kCopiesAhead.
    void CollectLandingOnly();
    // How many free copies of `copy`'s template are built ahead.
    int CopiesAhead(const engine::GameObject& copy) const;
    // One model per character a figure may stand as: built ahead as the segments are.
    void CollectFigureModels();
    // Out of a run, one piece per frame: the scenery the world's zones dress with into the instance
    // pool, then copies of the world's templates into the segment pool.
    void BuildAhead();
    void BuildOneAhead();
    // One scenery piece the pool lacks for the live segments; false when it lacks none.
    bool WarmScenery();
    // Scenery pieces of that name on the live segments.
    int WornScenery(const std::string& name) const;
    // A kept copy of `chosen` when the pool has one; a fresh clone otherwise.
    engine::GameObject* Lay(const engine::Prefab& chosen, const engine::Vector3& spawnPosition);
    // Into the segment pool; destroyed when there is none.
    void Drop(Segment& segment);
    // nullptr when no zone of the world yields a template (logged).
    Segment* CreateSegment(const engine::Vector3& spawnPosition);
    std::shared_ptr<engine::Prefab> ChooseTemplate(const Zone& zone);
    std::shared_ptr<engine::Prefab> SelectRandomSegment(const Zone& zone);
    void AddSegment(Segment& segment);
    void AdvanceZone();
    void LayCoinTrail(Segment& segment);
    void ClearSegments();
    // Before the scene goes: pooled objects go back, and a live segment goes to the pool whole
    // where it lacks a copy of its template, so the next scene's menu builds no replacement.
    void KeepSegmentsForNextScene();

    // The tuning's boost length, raised to the live segments (with one warning) when below them.
    int32_t BoostSegmentCount();
    void OnStartFlying();
    void OnEndFlying();
    void OnWorldChange();
    void OnGameStart();

    engine::Ref<Segment> _playerSegment;
    std::vector<engine::Ref<Segment>> _currentSegments;
    engine::TweenHandle _speedTween;
    engine::TweenHandle _rewindSequence;
    bool _onlyUseSecondaries = false;
    bool _isBoostFlying = false;
    int32_t _boostSegmentsRemaining = 0;
    int32_t _currentZoneIdx = 0;
    int32_t _zoneSegmentCount = 0;
    // NOTE: points into _worldZones, or is null when the current world has no record.
    const WorldZone* _world = nullptr;
    std::shared_ptr<Zone> _currentZone;
    int32_t _segmentCountSinceBoost = minSegmentCountAfterBoost - minSegmentCountBeforeFirstBoost;
    engine::Vector3 _spawnPosition{0.0f, 0.0f, 0.0f};
    bool _isRewinding = false;
    bool _boostCountWarned = false;
    float _currentSpeed = 0.0f;
    bool _listening = false;
    std::vector<std::shared_ptr<engine::Prefab>> _worldTemplates;
    std::vector<std::shared_ptr<engine::Prefab>> _landingOnly;
    std::vector<std::shared_ptr<engine::Prefab>> _figureModels;
    int _framesSinceStart = 0;
    bool _builtAhead = false;
    engine::Connection _onlySecondariesRequested;
    engine::Connection _poolBeforeSceneSwap;

    static engine::Ref<SegmentManager> _instance;
};
