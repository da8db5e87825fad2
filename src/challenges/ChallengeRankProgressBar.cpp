/*
 * Keeps an image's fill equal to the manager's rank progress by observing that property.
 * Observation starts at the first activation that finds a manager and lasts until destruction,
 * through any disabling in between.
 */
#include "challenges/ChallengeRankProgressBar.h"

#include "challenges/ChallengeManager.h"
#include "framework/KeyValueChange.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace {
constexpr std::string_view kProgressKey = "ChallengeRankProgress";
}

void ChallengeRankProgressBar::OnEnable() {
    // Enabling can happen many times; this keeps the bar from being registered twice.
    if (_observing) return;
    ChallengeManager* manager = ChallengeManager::Instance();
    if (manager == nullptr) {
        engine::Log::Warning("ChallengeRankProgressBar on '{}': there is no ChallengeManager to follow; the bar "
                             "keeps its authored fill.",
                             gameObject().name());
        return;
    }
    manager->AddObserver(kProgressKey, Vellicor::KeyValueChange::Bind(this, &ChallengeRankProgressBar::ProgressChanged),
                         Vellicor::KeyValueObservingOptions::Initial);
    // Set only once registered, so a bar that found no manager tries again the next time it is
    // enabled.
    _observing = true;
}

void ChallengeRankProgressBar::OnDestroy() {
    if (!_observing) return;
    _observing = false;
    // The manager may already be gone at teardown. The same object and method are bound again to
    // name the observer to remove.
    if (ChallengeManager* manager = ChallengeManager::Instance()) {
        manager->RemoveObserver(Vellicor::KeyValueChange::Bind(this, &ChallengeRankProgressBar::ProgressChanged));
    }
}

void ChallengeRankProgressBar::ProgressChanged(std::string_view, engine::GameObject*, const Vellicor::KVOValue&,
                                               const Vellicor::KVOValue& newValue) {
    if (auto* bar = _progressBar.Get()) bar->SetFillAmount(Vellicor::KVOValueToFloat(newValue));
}

void ChallengeRankProgressBar::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<ChallengeRankProgressBar>()
        .Field("progressBar", &ChallengeRankProgressBar::_progressBar);
}
