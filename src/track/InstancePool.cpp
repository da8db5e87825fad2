/*
 * Lends out coins, coin effects, candies, boosts and scenery from free lists, and clones a
 * template when a list has nothing suitable. Returned objects wait as inactive children of the
 * pool. Taking one removes it from its list, places it under the caller's parent and activates it;
 * the matching Return method reverses that, so an object must go back to the list of its own kind.
 * Awake keeps one pool across scene loads, reserves the lists and prewarms some of them, and
 * Restock tops up all but scenery in limited batches.
 */
#include "track/InstancePool.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/scene/InstanceReset.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"

#include <string>

engine::Ref<InstancePool> InstancePool::_instance;

namespace {
constexpr engine::Quaternion kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
// Free lists are reserved up front so a steady run never grows them.
constexpr size_t kReserve = 64;
}  // namespace

InstancePool* InstancePool::Instance() { return _instance.Get(); }

void InstancePool::Awake() {
    // A second pool removes its whole game object and returns before prewarming, so the first one
    // and its stock stay in use.
    if (InstancePool* existing = _instance.Get(); existing && existing != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    _instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    for (FreeList* list : {&coinPool, &coinEffectPool, &candyPool, &boostPool, &sceneryPool}) list->reserve(kReserve);
    Prewarm();
}

void InstancePool::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the pool that is in use.
    if (_instance.Get() == this) _instance.Reset();
}

void InstancePool::Prewarm() {
    // NOTE: clones are made under an inactive holder, so none of them wakes or enables before it is
    // handed out: an enabled floating pickup would start bobbing its parent, here the pool itself.
    engine::GameObject* holder = engine::GameObject::Create("Prewarm", &transform());
    holder->SetActive(false);
    for (int i = 0; i < kPrewarmCoins; ++i) {
        engine::GameObject* coin = Prewarmed(coinTemplate, *holder);
        if (coin) RoomForEffect(*coin);
        // Returning moves the clone from the holder to the pool itself, which is what lets it
        // outlive the holder. A null from an unset template is ignored there.
        ReturnCoin(coin);
    }
    for (int i = 0; i < kPrewarmCoinEffects; ++i) ReturnCoinEffect(Prewarmed(coinEffectTemplate, *holder));
    // One clone of each candy template that is set, so the first random picks already have a
    // choice of kinds.
    for (const Template& candy : candyTemplates) ReturnCandy(Prewarmed(candy, *holder));
    // Holds nothing by now, as every clone has been moved out by its Return call.
    engine::Object::DestroyImmediate(holder);
}

engine::GameObject* InstancePool::Prewarmed(const Template& prefab, engine::GameObject& holder) {
    // Silent, unlike Clone: an unset template is reported when somebody asks for the object, not
    // while stock is being made.
    if (!prefab) return nullptr;
    return engine::Instantiate(*prefab, {0.0f, 0.0f, 0.0f}, kIdentity, &holder.transform());
}

void InstancePool::RoomForEffect(engine::GameObject& coin) {
    // One slot beyond the children it has: a coin with 2 children gets room for 3, so hanging the
    // effect need not grow the list.
    coin.transform().ReserveChildren(coin.ChildCount() + 1);
}

// Made on first use and kept for later restocks, unlike the holder in Prewarm, which is destroyed
// at the end.
engine::GameObject& InstancePool::StockHolder() {
    if (engine::GameObject* holder = _stockHolder.Get()) return *holder;
    // NOTE: inactive, as Prewarm's, so a clone made under it never wakes before it is handed out.
    engine::GameObject* holder = engine::GameObject::Create("Stock", &transform());
    holder->SetActive(false);
    _stockHolder = holder;
    return *holder;
}

// Counts the pooled copies of each template and returns the one with the fewest, or null when no
// template is set. Counts of 2, 0 and 1 give the second template.
const InstancePool::Template* InstancePool::ScarcestCandy() const {
    const Template* scarcest = nullptr;
    size_t fewest = 0;
    for (const Template& candy : candyTemplates) {
        if (!candy) continue;
        size_t free = 0;
        for (const auto& ref : candyPool) {
            const engine::GameObject* object = ref.Get();
            free += object && engine::InstanceReset::IsInstanceOf(*object, *candy) ? 1 : 0;
        }
        // The null test accepts the first template whatever its count, as `fewest` starts at 0.
        // After that a strict comparison leaves ties with the earlier template.
        if (!scarcest || free < fewest) {
            scarcest = &candy;
            fewest = free;
        }
    }
    return scarcest;
}

// `made` is one budget shared by all lists, so earlier lists come first: if coins use up the whole
// batch, the others wait for a later call. Returns false when nothing was made, either because the
// stock is full or because no copy could be made.
bool InstancePool::Restock() {
    int made = 0;
    const auto fill = [&](FreeList& list, size_t stock, const auto& pick) {
        while (made < kRestockBatch && list.size() < stock) {
            const Template* prefab = pick();
            engine::GameObject* copy = prefab ? Prewarmed(*prefab, StockHolder()) : nullptr;
            // Ends the filling of this list alone; without it, a missing template would keep the
            // loop running, as neither `made` nor the list would grow.
            if (!copy) return;
            Return(list, copy);
            ++made;
        }
    };
    const size_t coinsBefore = coinPool.size();
    // Return appends, so the coins made here are exactly those from index coinsBefore on.
    fill(coinPool, kStockCoins, [this] { return &coinTemplate; });
    // Room for the collection effect a coin hangs under itself, as the prewarmed ones have.
    for (size_t i = coinsBefore; i < coinPool.size(); ++i) RoomForEffect(*coinPool[i]);
    fill(coinEffectPool, kStockCoinEffects, [this] { return &coinEffectTemplate; });
    // The pick runs again for each copy and counts the ones just added, which evens out the mix of
    // kinds.
    fill(candyPool, kStockCandies, [this] { return ScarcestCandy(); });
    fill(boostPool, kStockBoosts, [this] { return &boostTemplate; });
    return made > 0;
}

engine::GameObject* InstancePool::Clone(const Template& prefab, const engine::Vector3& position,
                                        engine::Transform* parent, std::string_view what) {
    if (!prefab) {
        engine::Log::Error("InstancePool has no {} template; set it on the pool object", what);
        return nullptr;
    }
    // Taking the parent's rotation leaves the clone unrotated relative to it, matching the
    // identity local rotation that TakeAt sets. The template's own root rotation is not used.
    const engine::Quaternion rotation = parent ? parent->rotation() : kIdentity;
    return engine::Instantiate(*prefab, position, rotation, parent);
}

// The entry at `index` must be live and inactive; the callers check both. Erasing shifts later
// entries down, so a caller must return at once and not go on with its loop.
engine::GameObject* InstancePool::TakeAt(FreeList& list, size_t index, const engine::Vector3& position,
                                         engine::Transform* parent, bool resetScale) {
    engine::GameObject* object = list[index].Get();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    engine::Transform& t = object->transform();
    // World position goes first and is kept through the change of parent; rotation and scale are
    // local, so they are set once the new parent is in place.
    t.SetPosition(position);
    t.SetParent(parent, true);
    t.SetLocalRotation(kIdentity);
    if (resetScale) t.SetLocalScale({1.0f, 1.0f, 1.0f});
    // Activated last, so anything that runs on enable already sees the final parent and position.
    object->SetActive(true);
    return object;
}

engine::GameObject* InstancePool::TakeFirst(FreeList& list, const engine::Vector3& position,
                                            engine::Transform* parent, bool resetScale) {
    for (size_t i = 0; i < list.size(); ++i) {
        const engine::GameObject* object = list[i].Get();
        // Skips refs whose object is gone and objects that somebody has activated. As Return
        // appends, the copy returned longest ago is taken first.
        if (object && !object->activeSelf()) return TakeAt(list, i, position, parent, resetScale);
    }
    return nullptr;
}

engine::GameObject* InstancePool::GetCoin(const engine::Vector3& position, engine::Transform* parent) {
    if (auto* coin = TakeFirst(coinPool, position, parent, true)) return coin;
    engine::GameObject* coin = Clone(coinTemplate, position, parent, "coinTemplate");
    // Made in the frame that lays its segment: its sparkle, later, hangs without a heap call.
    if (coin != nullptr) RoomForEffect(*coin);
    return coin;
}

engine::GameObject* InstancePool::GetCoinEffect(const engine::Vector3& position, engine::Transform* parent) {
    if (auto* effect = TakeFirst(coinEffectPool, position, parent, true)) return effect;
    return Clone(coinEffectTemplate, position, parent, "coinEffectTemplate");
}

engine::GameObject* InstancePool::GetBoost(const engine::Vector3& position, engine::Transform* parent) {
    // Passes false, so a reused boost keeps the scale it came back with, while the other kinds are
    // reset to 1.
    if (auto* boost = TakeFirst(boostPool, position, parent, false)) return boost;
    return Clone(boostTemplate, position, parent, "boostTemplate");
}

// Picks uniformly among the free copies, not among the kinds: with 3 free copies of one kind and 1
// of another, the first kind comes up 3 times in 4. A clone of a random template is made when no
// copy is free.
engine::GameObject* InstancePool::GetCandy(const engine::Vector3& position, engine::Transform* parent) {
    int freeCount = 0;
    for (const auto& ref : candyPool) {
        const engine::GameObject* object = ref.Get();
        freeCount += (object && !object->activeSelf()) ? 1 : 0;
    }
    if (freeCount > 0) {
        int pick = engine::Random::Range(0, freeCount);
        for (size_t i = 0; i < candyPool.size(); ++i) {
            const engine::GameObject* object = candyPool[i].Get();
            if (!object || object->activeSelf()) continue;
            // `pick` drops on free entries alone. With free entries at 0, 3 and 5 and a pick of 2,
            // the copy at 5 is taken. The first loop's test must match this one, or the pick could
            // run past the end.
            if (pick-- == 0) return TakeAt(candyPool, i, position, parent, true);
        }
    }
    // Passes no template on purpose, so that Clone logs the error; it also keeps the draw below
    // from being made over an empty range.
    if (candyTemplates.empty()) return Clone(nullptr, position, parent, "candyTemplates");
    const Template& chosen = candyTemplates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(candyTemplates.size())))];
    return Clone(chosen, position, parent, "candyTemplates entry");
}

// Searches by name: first a free piece with that name, then the first template that bears it. An
// unknown name is logged and gives null.
engine::GameObject* InstancePool::GetScenery(std::string_view name, const engine::Vector3& position,
                                             engine::Transform* parent) {
    for (size_t i = 0; i < sceneryPool.size(); ++i) {
        const engine::GameObject* object = sceneryPool[i].Get();
        if (object && !object->activeSelf() && object->name() == name) {
            return TakeAt(sceneryPool, i, position, parent, true);
        }
    }
    for (const Template& prefab : sceneryTemplates) {
        if (!prefab || prefab->name() != name) continue;
        engine::GameObject* piece = Clone(prefab, position, parent, "scenery");
        // Named as its template, so it is found by that name once returned.
        if (piece) piece->SetName(prefab->name());
        return piece;
    }
    engine::Log::Error("InstancePool has no scenery template named '{}'; add it to sceneryTemplates or fix the "
                       "zone's or segment's scenery list",
                       name);
    return nullptr;
}

void InstancePool::Return(FreeList& list, engine::GameObject* object) {
    if (!object) return;
    // Deactivated first: moved under the active pool while still active, a prewarmed clone would wake.
    object->SetActive(false);
    // Back under the pool, so the object is not destroyed along with the segment or marker that
    // held it.
    object->transform().SetParent(&transform(), true);
    list.emplace_back(object);
}

void InstancePool::ReturnCoin(engine::GameObject* coin) { Return(coinPool, coin); }
void InstancePool::ReturnCoinEffect(engine::GameObject* coinEffect) { Return(coinEffectPool, coinEffect); }
void InstancePool::ReturnCandy(engine::GameObject* candy) { Return(candyPool, candy); }
void InstancePool::ReturnBoost(engine::GameObject* boost) { Return(boostPool, boost); }
void InstancePool::ReturnScenery(engine::GameObject* scenery) { Return(sceneryPool, scenery); }

void InstancePool::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<InstancePool>()
        .Field("coinTemplate", &InstancePool::coinTemplate)
        .Field("coinEffectTemplate", &InstancePool::coinEffectTemplate)
        .Field("candyTemplates", &InstancePool::candyTemplates)
        .Field("boostTemplate", &InstancePool::boostTemplate)
        .Field("sceneryTemplates", &InstancePool::sceneryTemplates);
}
