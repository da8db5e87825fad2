/*
 * Builds the list of challenge lines for the manager's current world and plays tweens over it. A
 * world change, or enabling the pane with auto-animation on, leads to Reset(), which clears the
 * list and clones the template for the active challenges; AnimateProgress() and AnimateReveal()
 * work on whatever entries then hang below the list. The hierarchy is the only store of entries,
 * so Reset() has to come before either animation. The pane listens for world changes only between
 * OnEnable() and OnDisable().
 */
#include "challenges/ChallengesPane.h"

#include "challenges/ChallengeEntry.h"
#include "challenges/ChallengeManager.h"
#include "challenges/detail/RealtimeTweenScope.h"
#include "framework/TextProxy.h"
#include "game_flow/EventHandler.h"
#include "game_flow/EventManager.h"
#include "game_flow/Events.h"
#include "game_flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "profile/PlayerManager.h"

#include <cstddef>

namespace {

constexpr float kProgressStartDelay = 1.0f;
constexpr float kRevealStartDelay = 1.0f;
constexpr float kFlipDegrees = 90.0f;
constexpr float kFlipHalfSeconds = 0.2f;

ChallengeWorld CurrentWorld() {
    const ChallengeManager* manager = ChallengeManager::Instance();
    return manager ? manager->World() : ChallengeWorld::Glimmerton;
}

}  // namespace

const ChallengesPane::ChallengeEntryOptions& ChallengesPane::CurrentWorldOptions() const {
    // The world's value is the index: BurrowbyPark is 1, so the array needs two elements to cover
    // it. A negative value would turn into a huge index and fail the same bounds test.
    const auto index = static_cast<std::size_t>(CurrentWorld());
    if (index < _worldOptions.size()) return _worldOptions[index];
    // Static because a reference is returned. The flag limits the warning to one per pane, since
    // each Reset() comes through here.
    static const ChallengeEntryOptions kMissing{};
    if (_warnedNoOptions) return kMissing;
    _warnedNoOptions = true;
    engine::Log::Warning("ChallengesPane on '{}': worldOptions has no element {} for the current world; plain "
                         "colours and no sprites are used. Add one element per world to worldOptions.",
                         gameObject().name(), index);
    return kMissing;
}

void ChallengesPane::HideIfTutorial() {
    if (!_hideDuringTutorial) return;
    const PlayerManager* player = PlayerManager::Instance();
    const GameManager* game = GameManager::Instance();
    // A manager that does not exist counts as no tutorial, so the pane stays visible without one.
    const bool tutorialPending = player != nullptr && !player->IsTutorialComplete;
    const bool tutorialRun = game != nullptr && game->IsTutorialRun();
    if (tutorialPending || tutorialRun) gameObject().SetActive(false);
}

void ChallengesPane::OnEnable() {
    // The tutorial check belongs to the first enable alone, so a pane hidden by it can be shown
    // later by activating it. The early return leaves it unbuilt and not listening.
    if (!_wasEnabled) {
        _wasEnabled = true;
        HideIfTutorial();
        if (!gameObject().activeSelf()) return;
    }
    if (_autoAnimateProgress) ResetAndAnimate();
    if (!_listening) {
        EventManager::StartListening(Events::WorldChange, EventHandler::Bind(this, &ChallengesPane::OnWorldChange));
        _listening = true;
    }
}

void ChallengesPane::OnDisable() {
    if (!_listening) return;
    // A handler bound again from the same object and method equals the registered one, so none has
    // to be stored.
    EventManager::StopListening(Events::WorldChange, EventHandler::Bind(this, &ChallengesPane::OnWorldChange));
    _listening = false;
}

void ChallengesPane::ResetAndAnimate() {
    Reset();
    AnimateProgress();
}

void ChallengesPane::DestroyEntries() {
    engine::GameObject* list = _challengeList.Get();
    if (list == nullptr) return;
    engine::Transform& parent = list->transform();
    // Counts down because detaching a child shortens the parent's list and would shift the ones
    // after it. Every child goes, entry or not, so nothing that must survive may sit under the
    // list.
    for (int i = parent.childCount(); i-- > 0;) {
        engine::GameObject& child = parent.GetChild(i)->gameObject();
        // NOTE: detached now so the new entries are the only children at once; destroyed at frame end.
        child.transform().SetParent(nullptr, false);
        child.SetActive(false);
        engine::Object::Destroy(&child);
    }
}

void ChallengesPane::Reset() {
    const ChallengeWorld world = CurrentWorld();
    if (auto* title = _title.Get()) {
        title->SetText(world == ChallengeWorld::BurrowbyPark ? "Burrowby Park" : "Glimmerton");
    }
    const ChallengeEntryOptions& options = CurrentWorldOptions();
    if (auto* background = _challengesBG.Get()) background->SetSprite(options.challengeBackgroundSprite);

    // Done before the checks below, so a pane that cannot be filled does not go on showing the
    // former world's lines.
    DestroyEntries();

    const ChallengeManager* manager = ChallengeManager::Instance();
    ChallengeEntry* entryTemplate = _challengeEntryTemplate.Get();
    engine::GameObject* list = _challengeList.Get();
    if (manager == nullptr) {
        engine::Log::Warning("ChallengesPane on '{}': there is no ChallengeManager, so the list stays empty.",
                             gameObject().name());
        return;
    }
    if (entryTemplate == nullptr || list == nullptr) {
        engine::Log::Error("ChallengesPane on '{}' needs both challengeEntryTemplate (an object with a "
                           "ChallengeEntry) and challengeList set in its asset; the list stays empty.",
                           gameObject().name());
        return;
    }

    engine::GameObject& original = entryTemplate->gameObject();
    const engine::RectTransform* templateRect = engine::RectTransform::Of(original);
    const engine::Vector2 base = templateRect ? templateRect->anchoredPosition() : engine::Vector2(0.0f);
    const engine::Vector3 baseLocal = original.transform().localPosition();

    int index = 0;
    for (const auto& record : manager->CurrentWorld().activeChallenges) {
        engine::GameObject* clone = engine::Instantiate(original, &list->transform());
        if (clone == nullptr) continue;
        // Only clones that were made advance the index, so a failed one leaves no gap. At the
        // default spacing of 140, three lines sit 0, 140 and 280 below the template.
        const float down = static_cast<float>(index++) * _lineSpacing;
        if (auto* rect = engine::RectTransform::Of(*clone)) {
            rect->SetAnchoredPosition(base - engine::Vector2(0.0f, down));
        } else {
            clone->transform().SetLocalPosition(baseLocal - engine::Vector3(0.0f, down, 0.0f));
        }
        // Filled before activation, so with an inactive template the clone's components are first
        // enabled with the record in place.
        if (auto* entry = clone->GetComponent<ChallengeEntry>()) entry->SetChallengeRecord(*record);
        clone->SetActive(true);
    }
}

std::vector<ChallengeEntry*> ChallengesPane::Entries() const {
    std::vector<ChallengeEntry*> entries;
    const engine::GameObject* list = _challengeList.Get();
    if (list == nullptr) return entries;
    const engine::Transform& parent = list->transform();
    entries.reserve(static_cast<std::size_t>(parent.childCount()));
    for (int i = 0; i < parent.childCount(); ++i) {
        if (auto* entry = parent.GetChild(i)->gameObject().GetComponent<ChallengeEntry>()) entries.push_back(entry);
    }
    return entries;
}

engine::Sequence& ChallengesPane::AnimateProgress() {
    // Has to live until the return: the default time mode applies to tweens as they are made, and
    // the entries are asked for theirs inside the loop.
    const challenges_detail::RealtimeTweenScope realtime;
    engine::Sequence& sequence = engine::Tweens::Sequence();
    sequence.SetTarget(&gameObject());
    for (ChallengeEntry* entry : Entries()) {
        if (entry->NeedsAnimation()) {
            sequence.Append(entry->AnimateProgress());
        } else if (entry->IsComplete()) {
            entry->MarkCompleted();
        }
    }
    sequence.SetDelay(kProgressStartDelay);
    return sequence;
}

engine::Sequence& ChallengesPane::AnimateReveal() {
    // No RealtimeTweenScope is opened here, so this sequence takes whatever default time mode is
    // set at the time of the call.
    engine::Sequence& sequence = engine::Tweens::Sequence();
    sequence.SetTarget(&gameObject());
    sequence.AppendInterval(kRevealStartDelay);
    for (ChallengeEntry* entry : Entries()) sequence.Append(entry->AnimateReveal());
    return sequence;
}

void ChallengesPane::OnWorldChange() {
    // A change during a flip turns that flip back instead of starting another.
    if (_changeWorldTween.IsPlaying()) {
        _changeWorldTween.Flip();
        return;
    }
    engine::Transform& t = transform();
    // The check above keeps this from being read in mid-turn, so the second half returns to the
    // resting rotation. From a yaw of 0 the pane turns to 90 in 0.2 s, then back to 0 in another
    // 0.2 s.
    const engine::Vector3 start = t.localEulerAngles();
    engine::Ref<ChallengesPane> self(this);
    engine::Sequence& flip = engine::Tweens::Sequence();
    flip.SetTarget(&gameObject());
    flip.Append(engine::Tweens::LocalRotateQuaternion(t, engine::EulerDegrees(start + engine::Vector3(0, kFlipDegrees, 0)),
                                                      kFlipHalfSeconds)
                    .SetEase(engine::Ease::InQuad));
    // After a quarter turn from facing the viewer the pane is edge-on, which hides the swap of its
    // contents. The Ref tests false if the pane is gone by the time the callback runs.
    flip.AppendCallback([self] {
        if (self) self->ResetAndAnimate();
    });
    flip.Append(engine::Tweens::LocalRotateQuaternion(t, engine::EulerDegrees(start), kFlipHalfSeconds)
                    .SetEase(engine::Ease::OutQuad));
    _changeWorldTween = flip;
}

void ChallengesPane::RegisterType() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<ChallengeEntryOptions>("ChallengeEntryOptions")
        .Field("challengeBackgroundSprite", &ChallengeEntryOptions::challengeBackgroundSprite)
        .Field("challengeIconBackgroundSprite", &ChallengeEntryOptions::challengeIconBackgroundSprite)
        .Field("challengeBackgroundColor", &ChallengeEntryOptions::challengeBackgroundColor)
        .Field("challengeProgressBackgroundColor", &ChallengeEntryOptions::challengeProgressBackgroundColor);
    // The strings are the keys assets use for these fields, so renaming one cuts off the values
    // stored under it.
    registry.Register<ChallengesPane>()
        .Field("title", &ChallengesPane::_title)
        .Field("challengesBG", &ChallengesPane::_challengesBG)
        .Field("challengeEntryTemplate", &ChallengesPane::_challengeEntryTemplate)
        .Field("challengeList", &ChallengesPane::_challengeList)
        .Field("autoAnimateProgress", &ChallengesPane::_autoAnimateProgress)
        .Field("hideDuringTutorial", &ChallengesPane::_hideDuringTutorial)
        .Field("idleDuration", &ChallengesPane::_idleDuration)
        .Field("worldOptions", &ChallengesPane::_worldOptions)
        .Field("lineSpacing", &ChallengesPane::_lineSpacing)
        .Method("Reset", &ChallengesPane::Reset);
}
