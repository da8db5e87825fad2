#pragma once
// InstancePool: the one store of reusable coins, coin effects, candy-like pickups, boosts and
// scenery pieces. Survives scene loads; a later copy destroys itself.
// NOTE: a free list holds only inactive objects hanging under the pool; a handed-out object is in
// no list until it is returned, at most once per hand-out.

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "track/SegmentManager.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace engine

class InstancePool : public engine::Component {
    LANES_COMPONENT(InstancePool)
public:
    using Template = std::shared_ptr<engine::Prefab>;
    using FreeList = std::vector<engine::Ref<engine::GameObject>>;

    static constexpr int kPrewarmCoins = 40;
    // NOTE: a collected coin keeps its effect until it is itself returned, so there are never more
    // effects out than coins.
    static constexpr int kPrewarmCoinEffects = kPrewarmCoins;
    // Coin spawners a segment template and a boost's coin trail hold at most (the content check
    // holds them to it).
    static constexpr int kCoinSpotsPerSegment = 16;
    static constexpr int kCoinSpotsPerTrail = 14;
    // Free objects kept in stock out of a run: what three live segments and their boost trails take
    // at most (a collected coin stays out until its segment goes), so that a run clones none.
    // NOTE: memory grows with these.
    static constexpr int kStockCoins = SegmentManager::kLiveSegments * (kCoinSpotsPerSegment + kCoinSpotsPerTrail);
    static constexpr int kStockCoinEffects = kStockCoins;
    // Candy spawners a segment template holds at most (the content check holds templates to it).
    static constexpr int kCandySpotsPerSegment = 8;
    static constexpr int kStockCandies = SegmentManager::kLiveSegments * kCandySpotsPerSegment;
    // A spawner may hang a boost on each live segment until one is collected.
    static constexpr int kStockBoosts = SegmentManager::kLiveSegments;
    // Clones per Restock call.
    static constexpr int kRestockBatch = 8;

    // The live pool; nullptr before the first one is created.
    static InstancePool* Instance();

    // `position` is a world position; the object hangs under `parent` keeping it.
    engine::GameObject* GetCoin(const engine::Vector3& position, engine::Transform* parent);
    engine::GameObject* GetCoinEffect(const engine::Vector3& position, engine::Transform* parent);
    engine::GameObject* GetCandy(const engine::Vector3& position, engine::Transform* parent);
    engine::GameObject* GetBoost(const engine::Vector3& position, engine::Transform* parent);
    // nullptr (logged) when no scenery template has that name.
    engine::GameObject* GetScenery(std::string_view name, const engine::Vector3& position, engine::Transform* parent);

    // Out of a run: clones up to kRestockBatch of what the free lists lack of their stock (candy
    // round the templates, the fewest first; boosts too, which are not prewarmed) and returns them,
    // made inactive so that none wakes. False when nothing lacks.
    bool Restock();

    // Null is ignored. The list is the operation's, whatever the object is.
    void ReturnCoin(engine::GameObject* coin);
    void ReturnCoinEffect(engine::GameObject* coinEffect);
    void ReturnCandy(engine::GameObject* candy);
    void ReturnBoost(engine::GameObject* boost);
    void ReturnScenery(engine::GameObject* scenery);

    const FreeList& CoinPool() const { return coinPool; }
    const FreeList& CoinEffectPool() const { return coinEffectPool; }
    const FreeList& CandyPool() const { return candyPool; }
    const FreeList& BoostPool() const { return boostPool; }
    const FreeList& SceneryPool() const { return sceneryPool; }

    bool ReceivesUpdates() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    static void RegisterType();

    // Configuration.
    Template coinTemplate;
    Template coinEffectTemplate;
    std::vector<Template> candyTemplates;
    Template boostTemplate;
    std::vector<Template> sceneryTemplates;

private:
    void Prewarm();
    engine::GameObject* Prewarmed(const Template& prefab, engine::GameObject& holder);
    // The candy template with the fewest free copies; nullptr without templates.
    const Template* ScarcestCandy() const;
    engine::GameObject& StockHolder();
    static void RoomForEffect(engine::GameObject& coin);
    // Removes and hands out the free object at `index`.
    engine::GameObject* TakeAt(FreeList& list, size_t index, const engine::Vector3& position,
                               engine::Transform* parent, bool resetScale);
    engine::GameObject* TakeFirst(FreeList& list, const engine::Vector3& position, engine::Transform* parent,
                                  bool resetScale);
    static engine::GameObject* Clone(const Template& prefab, const engine::Vector3& position,
                                     engine::Transform* parent, std::string_view what);
    void Return(FreeList& list, engine::GameObject* object);

    FreeList coinPool;
    FreeList coinEffectPool;
    FreeList candyPool;
    FreeList boostPool;
    FreeList sceneryPool;
    engine::Ref<engine::GameObject> _stockHolder;

    static engine::Ref<InstancePool> _instance;
};
