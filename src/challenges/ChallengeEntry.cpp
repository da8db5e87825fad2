/*
 * Shows one challenge record as a line and plays its progress and completion. SetChallengeRecord
 * comes first: it stores a copy, fills the text and icon, and leaves the counter at the previous
 * progress. AnimateProgress then counts up to the current progress and, for a completed record,
 * runs the text and icon effects, while MarkCompleted jumps straight to the finished look. World
 * colours and the badge sprite come from the nearest ChallengesPane above. Linked parts are tested
 * before use, and the tween callbacks hold a Ref, so a part that is absent or destroyed is
 * skipped.
 */
#include "challenges/ChallengeEntry.h"

#include "challenges/detail/RealtimeTweenScope.h"
#include "framework/TextProxy.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kProgressUnitsPerSecond = 60.0f;
constexpr float kProgressMinSeconds = 0.15f;
constexpr float kProgressMaxSeconds = 0.3f;

constexpr float kPunchAmount = 0.2f;
constexpr float kPunchSeconds = 0.3f;
constexpr int kPunchVibrato = 1;
constexpr float kPunchElasticity = 1.0f;
constexpr float kTextColorSeconds = 0.4f;

constexpr float kIconSwellScale = 3.0f;
constexpr float kIconSwellSeconds = 0.15f;
constexpr float kIconSettleSeconds = 0.25f;

constexpr float kRevealStartX = 1200.0f;
constexpr float kRevealSeconds = 0.4f;

// The text layer drawn behind, and the one in front.
constexpr int kBackLayer = 0;
// These two are indices into the TextProxy's texts(), so they depend on the order of its layers.
constexpr int kFrontLayer = 1;

void SetNative(engine::Image& image, std::shared_ptr<engine::Sprite> sprite) {
    // The sprite has to be set first, because the native size is taken from the sprite the image
    // holds at that moment.
    image.SetSprite(std::move(sprite));
    image.SetNativeSize();
}

// A colour tween on a graphic, dying with it.
engine::Tween& ColorTween(engine::Graphic& graphic, const engine::Color& to, float seconds) {
    // The lambdas can run after the graphic is destroyed; the Ref then tests false, where a raw
    // pointer would dangle.
    engine::Ref<engine::Graphic> ref(&graphic);
    return engine::Tweens::To<engine::Color>(
               [ref] { return ref ? ref->color() : engine::Color::Clear(); },
               [ref](const engine::Color& c) {
                   if (ref) ref->SetColor(c);
               },
               to, seconds)
        .SetTarget(&graphic);
}

// Fades only the alpha and leaves the colour channels as they are, unlike ColorTween, which drives
// all four.
engine::Tween& AlphaTween(engine::Graphic& graphic, float to, float seconds) {
    engine::Ref<engine::Graphic> ref(&graphic);
    return engine::Tweens::To<float>(
               [ref] { return ref ? ref->alpha() : 0.0f; },
               [ref](float a) {
                   if (ref) ref->SetAlpha(a);
               },
               to, seconds)
        .SetTarget(&graphic);
}

}  // namespace

ChallengesPane* ChallengeEntry::Pane() const {
    // The found pane is kept in a mutable Ref. A failed search is not remembered, so an entry
    // placed under a pane later still finds it on the next call.
    if (_challengesPane) return _challengesPane.Get();
    for (engine::Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (auto* pane = t->gameObject().GetComponent<ChallengesPane>()) {
            _challengesPane = pane;
            return pane;
        }
    }
    return nullptr;
}

// Never fails: without a pane it returns shared default options. The warning is given once per
// entry, since this is called for several colours and sprites and would otherwise flood the log.
const ChallengesPane::ChallengeEntryOptions& ChallengeEntry::Options() const {
    if (const ChallengesPane* pane = Pane()) return pane->CurrentWorldOptions();
    static const ChallengesPane::ChallengeEntryOptions kNoPane{};
    if (_warnedNoPane) return kNoPane;
    _warnedNoPane = true;
    engine::Log::Warning("ChallengeEntry on '{}' has no ChallengesPane above it; it uses plain white world colours. "
                 "Place the entry under an object with a ChallengesPane.",
                 gameObject().name());
    return kNoPane;
}

engine::Color ChallengeEntry::ChallengeTextCompleteForegroundColor() const {
    // The blend goes 65% of the way from the world colour to the text colour. A world channel of
    // 0.2 and a text channel of 1.0 give 0.2 + 0.65 * 0.8 = 0.72.
    return engine::Lerp(Options().challengeBackgroundColor, _challengeTextForegroundColor, _challengeTextAlpha);
}

engine::Color ChallengeEntry::ChallengeTextCompleteBackgroundColor() const {
    return engine::Lerp(Options().challengeBackgroundColor, _challengeTextBackgroundColor, _challengeTextAlpha);
}

void ChallengeEntry::SetChallengeRecord(const ChallengeRecord& record) {
    // The record must be stored before ShowProgress, which does nothing without one and reads the
    // target from it.
    _challengeRecord = record;
    if (auto* description = _description.Get()) description->SetText(record.Description());
    ShowProgress(record.PrevProgress());

    const ChallengesPane::ChallengeEntryOptions& options = Options();
    if (auto* icon = _icon.Get()) SetNative(*icon, record.Icon());
    if (auto* badge = _iconBG.Get()) badge->SetSprite(options.challengeIconBackgroundSprite);
    if (auto* container = _challengeProgressContainer.Get()) {
        container->SetColor(options.challengeProgressBackgroundColor);
        // A placeholder has nothing to count, so its counter is hidden; setting a real record on
        // the same entry shows it again.
        container->gameObject().SetActive(record.Attribute() != ChallengeAttribute::ComingSoon);
    }
}

void ChallengeEntry::ReserveDescription(std::size_t length) {
    if (auto* description = _description.Get()) description->ReserveText(length);
}

void ChallengeEntry::ShowProgress(int value) {
    engine::TextLabel* label = _progress.Get();
    if (label == nullptr || !_challengeRecord) return;
    // With 1500 of 2500 the label reads "1,500/2,500".
    engine::FormatInto(_progressText, kProgressFormat, value, _challengeRecord->ProgressMax());
    label->SetText(_progressText);
}

bool ChallengeEntry::NeedsAnimation() const {
    return _challengeRecord && _challengeRecord->Progress() != _challengeRecord->PrevProgress();
}

bool ChallengeEntry::IsComplete() const { return _challengeRecord && _challengeRecord->IsComplete(); }

// Gives null when the description link is empty or has too few layers, so callers test the result
// instead of the layer count. The index must not be negative.
engine::TextLabel* ChallengeEntry::Layer(int index) const {
    const Vellicor::TextProxy* description = _description.Get();
    if (description == nullptr) return nullptr;
    const auto& layers = description->texts();
    return index < static_cast<int>(layers.size()) ? layers[static_cast<std::size_t>(index)].Get() : nullptr;
}

void ChallengeEntry::SetStrikethrough(bool on) {
    for (int i : {kBackLayer, kFrontLayer}) {
        if (engine::TextLabel* layer = Layer(i)) layer->SetStrikethrough(on);
    }
}

void ChallengeEntry::ShowCompleteIcon() {
    if (auto* icon = _icon.Get()) SetNative(*icon, _completeIcon);
}

// Sets directly the state that MakeCompleteSequence ends in: blended text colours, complete icon,
// invisible badge and strikethrough. A change to one of the two needs the same change in the
// other.
void ChallengeEntry::MarkCompleted() {
    if (engine::TextLabel* back = Layer(kBackLayer)) back->SetColor(ChallengeTextCompleteBackgroundColor());
    if (engine::TextLabel* front = Layer(kFrontLayer)) front->SetColor(ChallengeTextCompleteForegroundColor());
    ShowCompleteIcon();
    if (auto* badge = _iconBG.Get()) badge->SetColor(engine::Color::Clear());
    SetStrikethrough(true);
}

engine::Tween& ChallengeEntry::MakeProgressTween() {
    // Needs a record; AnimateProgress makes this call only after NeedsAnimation has confirmed one.
    const ChallengeRecord& record = *_challengeRecord;
    const float from = static_cast<float>(record.PrevProgress());
    const float to = static_cast<float>(record.Progress());
    // Small steps stay visible and large ones stay short: 12 units take 12 / 60 = 0.2 s, 3 units
    // are lifted to 0.15 s, and 600 units are held to 0.3 s. A drop in progress gives a negative
    // quotient and also takes 0.15 s.
    const float seconds = std::clamp((to - from) / kProgressUnitsPerSecond, kProgressMinSeconds, kProgressMaxSeconds);
    engine::Ref<ChallengeEntry> self(this);
    return engine::Tweens::Value<float>(from, to, seconds,
                                        [self](float value) {
                                            // The cast cuts off the fraction, so a rising counter
                                            // shows a number only once it has been fully reached.
                                            if (self) self->ShowProgress(static_cast<int>(value));
                                        })
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(&gameObject());
}

engine::Sequence& ChallengeEntry::MakeCompleteSequence() {
    engine::Ref<ChallengeEntry> self(this);
    engine::Sequence& text = engine::Tweens::Sequence();
    // The strikethrough is a callback in the sequence, so it appears after the count-up and not
    // while the sequence is being built.
    text.AppendCallback([self] {
        if (self) self->SetStrikethrough(true);
    });
    if (auto* description = _description.Get()) {
        text.Append(engine::Tweens::PunchScale(description->transform(), engine::Vector3(kPunchAmount), kPunchSeconds,
                                               kPunchVibrato, kPunchElasticity));
    }
    if (engine::TextLabel* back = Layer(kBackLayer)) {
        // Join starts the colour change together with the punch. The colour takes 0.4 s against
        // the punch's 0.3 s, so it sets the length of the text part. The target colour is worked
        // out now, when the sequence is built.
        text.Join(ColorTween(*back, ChallengeTextCompleteBackgroundColor(), kTextColorSeconds));
    }
    if (engine::TextLabel* front = Layer(kFrontLayer)) {
        text.Join(ColorTween(*front, ChallengeTextCompleteForegroundColor(), kTextColorSeconds));
    }

    engine::Sequence& icon = engine::Tweens::Sequence();
    if (auto* badge = _iconBG.Get()) icon.Append(AlphaTween(*badge, 0.0f, kIconSwellSeconds));
    if (auto* image = _icon.Get()) {
        icon.Join(engine::Tweens::Scale(image->transform(), kIconSwellScale, kIconSwellSeconds)
                      .SetEase(engine::Ease::InExpo));
        // The icon is swapped at the end of the swell, at three times its size, and the new one
        // then settles back to 1. Swell and settle take 0.15 + 0.25 = 0.4 s, as long as the text
        // part.
        icon.AppendCallback([self] {
            if (self) self->ShowCompleteIcon();
        });
        icon.Append(
            engine::Tweens::Scale(image->transform(), 1.0f, kIconSettleSeconds).SetEase(engine::Ease::OutBack));
    }

    engine::Sequence& both = engine::Tweens::Sequence();
    // Both parts are inserted at time 0 so that they run side by side; appending them would play
    // the icon after the text.
    both.Insert(0.0f, text).Insert(0.0f, icon);
    return both;
}

engine::Sequence& ChallengeEntry::AnimateProgress() {
    // Must be declared before any tween is made; it stays in scope until the return and so also
    // covers the tweens made by the two helpers.
    const challenges_detail::RealtimeTweenScope realtime;
    engine::Sequence& sequence = engine::Tweens::Sequence();
    sequence.SetTarget(&gameObject());
    if (!_challengeRecord) {
        engine::Log::Warning("ChallengeEntry on '{}' was asked to animate before it was given a record; nothing plays. "
                     "Call SetChallengeRecord first.",
                     gameObject().name());
        // The empty sequence still gives the caller a valid reference to chain on.
        return sequence;
    }
    // The two steps are independent: a record that is complete but has not moved skips the
    // count-up and plays only the completion.
    if (NeedsAnimation()) sequence.Append(MakeProgressTween());
    if (IsComplete()) sequence.Append(MakeCompleteSequence());
    return sequence;
}

engine::Tween& ChallengeEntry::AnimateReveal() {
    if (transform().childCount() == 0) {
        engine::Log::Warning("ChallengeEntry on '{}' has no child to slide in; give the line one child holding its parts.",
                     gameObject().name());
        // An empty delay of the same length keeps the timing of a caller that chains reveals.
        return engine::Tweens::DelayedCall(kRevealSeconds, [] {});
    }
    engine::Transform& line = *transform().GetChild(0);
    // The line is moved out at once, before the tween's first step, so it does not flash at its
    // final place.
    line.SetLocalPosition({kRevealStartX, 0.0f, 0.0f});
    return engine::Tweens::LocalMoveX(line, 0.0f, kRevealSeconds).SetEase(engine::Ease::OutBack);
}

// The strings are the names by which assets address these links and by which MarkCompleted can be
// called, so renaming one means changing the assets too.
void ChallengeEntry::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<ChallengeEntry>()
        .Field("iconBG", &ChallengeEntry::_iconBG)
        .Field("icon", &ChallengeEntry::_icon)
        .Field("description", &ChallengeEntry::_description)
        .Field("challengeProgressContainer", &ChallengeEntry::_challengeProgressContainer)
        .Field("progress", &ChallengeEntry::_progress)
        .Field("completeIcon", &ChallengeEntry::_completeIcon)
        .Method("MarkCompleted", &ChallengeEntry::MarkCompleted);
}
