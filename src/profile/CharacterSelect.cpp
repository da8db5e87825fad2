/*
 * Keeps a row of character models under this object's transform, one child for each entry in the
 * profile's character list. Child order, _placements and _models stay in step, so a single index
 * addresses all three. Selection events from the profile update _selectedIndex, refresh the
 * animators and slide the whole row. When a run starts, the selected child gets its template
 * placement back and goes to the runner, and the row is deactivated. Before a scene swap, the
 * models still parented here return to the pool. Build needs a live PlayerManager by the time
 * Start runs.
 */
#include "profile/CharacterSelect.h"

#include "framework/TransitonScreen.h"
#include "game_flow/EventHandler.h"
#include "game_flow/EventManager.h"
#include "game_flow/Events.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/tween/Tweens.h"
#include "profile/Character.h"
#include "profile/PlayerManager.h"
#include "runner/InGameCharacter.h"
#include "track/SegmentPool.h"

#include <algorithm>

namespace {

// Where the shadow sits under the model's spine.
const engine::Vector3 kShadowOffset{-0.073f, -0.016f, 0.011f};

// Depth-first search that tests each child before that child's own subtree and returns the first
// match. The root's own name is not tested, and nullptr means no descendant carries the name.
engine::Transform* FindDescendant(engine::Transform& root, std::string_view name) {
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform* child = root.GetChild(i);
        if (child->gameObject().name() == name) return child;
        if (engine::Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

engine::Animator* AnimatorOf(engine::Transform& model) {
    return model.gameObject().GetComponentInChildren<engine::Animator>(true);
}

// A free copy of `prefab` from the segment pool, placed as a fresh clone is; else a fresh clone.
engine::GameObject* TakeOrClone(const engine::Prefab& prefab, engine::Transform& parent) {
    const auto& root = *prefab.root();
    if (SegmentPool* pool = SegmentPool::Instance()) {
        if (engine::GameObject* copy = pool->Take(prefab, parent, root.position)) {
            // Take receives only a position, so rotation and scale are set here; without this a
            // reused copy could differ from a freshly instantiated one.
            copy->transform().SetLocalRotation(root.rotation);
            copy->transform().SetLocalScale(root.scale);
            return copy;
        }
    }
    return engine::Instantiate(prefab, &parent);
}

}  // namespace

engine::GameObject* CharacterSelect::SelectedCharacter() const {
    // Before the build there are no children, so every index gives nullptr. A character whose
    // model could not be made still has a placeholder child, and that empty object is what its
    // index returns.
    if (_selectedIndex < 0 || _selectedIndex >= transform().childCount()) return nullptr;
    return &transform().GetChild(_selectedIndex)->gameObject();
}

void CharacterSelect::Start() {
    Build();
    // The guard keeps a repeated Start from subscribing twice. This connection is dropped in
    // OnDestroy and not in OnDisable, because OnGameStart deactivates the carousel well before the
    // swap at which its remaining models must be handed over.
    if (!_keepBeforeSceneSwap.Connected()) {
        _keepBeforeSceneSwap =
            Vellicor::TransitonScreen::WillSwapGameScene().Connect([this] { KeepModelsForNextScene(); });
    }
}

void CharacterSelect::OnEnable() { Listen(); }

void CharacterSelect::OnDisable() {
    StopListening();
    // A slide still in progress would otherwise go on moving the transform while the carousel is
    // off.
    engine::Tweens::Kill(&transform());
}

void CharacterSelect::OnDestroy() {
    // Harmless after OnDisable has already run, since _listening is false by then.
    StopListening();
    _keepBeforeSceneSwap.Disconnect();
}

// The _listening flag makes Listen and StopListening safe to call repeatedly and in either order.
// If no profile is alive at this moment, only GameStart is heard until the component is disabled
// and enabled again.
void CharacterSelect::Listen() {
    if (_listening) return;
    _listening = true;
    EventManager::StartListening(Events::GameStart, EventHandler::Bind(this, &CharacterSelect::OnGameStart));
    if (PlayerManager* profile = PlayerManager::Instance()) {
        _selectionChanged = profile->CharacterSelectionDidChange.Connect(
            [this](int32_t index, const Character& character) { OnSelectionChanged(index, character); });
    }
}

void CharacterSelect::StopListening() {
    if (!_listening) return;
    _listening = false;
    EventManager::StopListening(Events::GameStart, EventHandler::Bind(this, &CharacterSelect::OnGameStart));
    _selectionChanged.Disconnect();
}

void CharacterSelect::Build() {
    if (_built) return;
    // Set before the profile check, so the build is attempted once and children are not added a
    // second time.
    _built = true;
    const PlayerManager* profile = PlayerManager::Instance();
    if (profile == nullptr) {
        engine::Log::Error("CharacterSelect '{}': no PlayerManager is alive, so the carousel stays empty; add one to "
                           "the scene",
                           name());
        return;
    }
    // Optional: without the shadow template the models stand without one.
    std::shared_ptr<engine::Prefab> shadow = engine::Resources::Load<engine::Prefab>(kShadowTemplate);
    const auto& characters = profile->CharacterData();
    _placements.reserve(characters.size());
    _models.reserve(characters.size());
    for (size_t i = 0; i < characters.size(); ++i) {
        // CloneModel appends to _placements and _models only when it succeeds. On failure the
        // branch below appends blank entries, so both vectors still grow by one per character.
        if (CloneModel(*characters[i], static_cast<int>(i), shadow) == nullptr) {
            // A placeholder keeps child i matched with character i.
            engine::GameObject* hole = engine::GameObject::Create(characters[i]->Identifier(), &transform());
            // Uses the same spacing as real models: a hole at index 2 sits at local x 0.35 * 2 =
            // 0.7.
            hole->transform().SetLocalPosition({kSpacing * static_cast<float>(i), 0.0f, 0.0f});
            _placements.push_back({});
            _models.push_back({});
        }
    }
    // Replaces any configured index with the profile's current one, since the selection may have
    // changed before this carousel existed. It must precede Scroll, which aims at _selectedIndex.
    _selectedIndex = profile->SelectedCharacterIdx();
    RefreshVisuals();
    Scroll();
}

// Returns nullptr with nothing appended when there is no template or no copy could be made, which
// lets Build fill the gap itself.
engine::GameObject* CharacterSelect::CloneModel(const Character& character, int index,
                                                const std::shared_ptr<engine::Prefab>& shadow) {
    const std::shared_ptr<engine::Prefab> model = character.CharacterTemplate();
    if (model == nullptr) return nullptr;  // Character has logged the missing asset
    engine::GameObject* clone = TakeOrClone(*model, transform());
    if (clone == nullptr) return nullptr;
    engine::Transform& t = clone->transform();
    // Recorded before the row offset and the scale and rotation corrections below, so it holds the
    // template's own values. OnGameStart and KeepModelsForNextScene both put these back.
    _placements.push_back({t.localPosition(), t.localRotation(), t.localScale()});
    Built& built = _models.emplace_back();
    built.model = clone;

    if (shadow != nullptr) {
        // Parented to the spine and not to the model's root, so the shadow follows that node as it
        // moves.
        if (engine::Transform* spine = FindDescendant(t, kShadowParent)) {
            if (engine::GameObject* s = TakeOrClone(*shadow, *spine)) {
                s->transform().SetLocalPosition(kShadowOffset);
                built.shadow = s;
            }
        } else {
            engine::Log::Warning("CharacterSelect: the model '{}' of character '{}' has no child named \"{}\"; it "
                                 "stands without a shadow",
                                 character.CharacterTemplateName(), character.AssetName(), kShadowParent);
        }
    }

    engine::Vector3 position = t.localPosition();
    // Only x is replaced, so the template's own y and z survive. Index 3 lands at 0.35 * 3 = 1.05.
    position.x = kSpacing * static_cast<float>(index);
    t.SetLocalPosition(position);
    // NOTE: the carousel's own turn and scale lay the row out along the scroll axis; the models are
    // authored at the runner's size and facing, so they are shown at that world size and facing.
    const engine::Vector3 carouselScale = transform().lossyScale();
    // Dividing by the parent's world scale cancels it: a template scale of 1 under a carousel
    // scaled by 2 becomes 0.5, which shows as 1. Each axis of the carousel's scale must be
    // non-zero.
    t.SetLocalScale(t.localScale() / carouselScale);
    // World rotation is the parent's rotation times the local one, so putting the parent's inverse
    // in front leaves just the template's rotation.
    t.SetLocalRotation(glm::inverse(transform().rotation()) * t.localRotation());
    return clone;
}

void CharacterSelect::KeepModelsForNextScene() {
    // With no pool to receive them, the models simply stay in the outgoing scene.
    if (SegmentPool::Instance() == nullptr) return;
    for (size_t i = 0; i < _models.size(); ++i) {
        // Placeholder entries hold no model, so they come out as nullptr here and are skipped.
        engine::GameObject* model = _models[i].model.Get();
        // NOTE: the runner's model goes with the scene: a run changes more of it than a restore
        // puts back.
        if (model == nullptr || model->transform().parent() != &transform()) continue;
        // Apart first: a restore takes away what was added under the model.
        SegmentPool::Release(_models[i].shadow);
        // Free copies rest at their template's own placement.
        const Placement& p = _placements[i];
        model->transform().SetLocalPosition(p.position);
        model->transform().SetLocalRotation(p.rotation);
        model->transform().SetLocalScale(p.scale);
        SegmentPool::Release(_models[i].model);
    }
}

void CharacterSelect::RefreshVisuals() {
    const PlayerManager* profile = PlayerManager::Instance();
    if (profile == nullptr) return;
    const auto& characters = profile->CharacterData();
    // The profile can re-filter its list after this row was built, so the two lengths may differ;
    // the smaller one keeps both lookups in range.
    const int count = std::min(transform().childCount(), static_cast<int>(characters.size()));
    for (int i = 0; i < count; ++i) {
        engine::Animator* animator = AnimatorOf(*transform().GetChild(i));
        // Placeholder children have no animator and end up here.
        if (animator == nullptr) continue;
        animator->SetBool("Unlocked", characters[static_cast<size_t>(i)]->IsUnlocked());
        animator->SetBool("Selected", i == profile->SelectedCharacterIdx());
        // Fresh offsets on every refresh keep the idle animations out of step.
        animator->SetFloat("IdleOffset", static_cast<float>(engine::Random::Range(0, 100)) * 0.01f);
    }
}

void CharacterSelect::Scroll() {
    // Ends the previous slide first, so quick selection changes don't leave two tweens driving the
    // same z. Index 2 settles at 1.75 * 2 + 5 = 8.5, after the slight overshoot of OutBack.
    engine::Tweens::Kill(&transform());
    engine::Tweens::MoveZ(transform(), ScrollTarget(_selectedIndex), kScrollSeconds).SetEase(engine::Ease::OutBack);
}

// The profile stores its new index before raising the event, so RefreshVisuals already reads the
// new selection. An event that repeats the same index is useful too: after a purchase it brings
// the "Unlocked" flags up to date.
void CharacterSelect::OnSelectionChanged(int32_t index, const Character&) {
    _selectedIndex = index;
    RefreshVisuals();
    Scroll();
}

void CharacterSelect::OnGameStart() {
    engine::Tweens::Kill(&transform());
    engine::GameObject* selected = SelectedCharacter();
    InGameCharacter* runner = InGameCharacter::Instance();
    // A non-null selected also proves that _selectedIndex lies within the children, and Build
    // records one placement per child, so the lookup below stays in range.
    if (selected != nullptr && runner != nullptr) {
        // Back to the template's own placement: the runner keeps the model's local values.
        const Placement& p = _placements[static_cast<size_t>(_selectedIndex)];
        engine::Transform& t = selected->transform();
        t.SetLocalPosition(p.position);
        t.SetLocalRotation(p.rotation);
        t.SetLocalScale(p.scale);
        runner->SetCharacterModel(*selected);
    } else if (runner == nullptr) {
        engine::Log::Warning("CharacterSelect: the run started but the scene has no InGameCharacter to take the "
                             "selected model");
    }
    // Runs whether or not a runner took the model. The scene swap connection outlives this, so the
    // unselected models can still be pooled later.
    gameObject().SetActive(false);
}

void CharacterSelect::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<CharacterSelect>()
        .Field("selectedIndex", &CharacterSelect::_selectedIndex)
        .Method("OnGameStart", &CharacterSelect::OnGameStart);
}
