#pragma once
// ChallengeEntry: one line of the challenge list — the icon on a world-coloured badge, the
// two-layer description and the progress counter — with its count-up and completion animations.

#include "challenges/ChallengeRecord.h"
#include "challenges/ChallengesPane.h"
#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Image;
class Sequence;
class Sprite;
class TextLabel;
class Tween;
}  // namespace engine

namespace Vellicor {
class TextProxy;
}

class ChallengeEntry : public engine::Component {
    LANES_COMPONENT(ChallengeEntry)
public:
    static constexpr engine::Color _challengeTextForegroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color _challengeTextBackgroundColor{83.0f / 255.0f, 0.0f, 117.0f / 255.0f, 1.0f};
    static constexpr float _challengeTextAlpha = 0.65f;
    // The counter's format: the shown value and the target.
    static constexpr std::string_view kProgressFormat = "{0:n0}/{1:n0}";

    ChallengeEntry() = default;

    // Links (asset fields).
    engine::Ref<engine::Image> _iconBG;
    engine::Ref<engine::Image> _icon;
    engine::Ref<Vellicor::TextProxy> _description;
    engine::Ref<engine::Image> _challengeProgressContainer;
    engine::Ref<engine::TextLabel> _progress;
    std::shared_ptr<engine::Sprite> _completeIcon;

    // Shows `record` (kept as a copy), starting the counter at its previous progress.
    void SetChallengeRecord(const ChallengeRecord& record);
    // Room in the description's layers for a text of `length` characters: an entry shown during a
    // run (the banner) gets it when it is built, so that showing a record does not allocate.
    void ReserveDescription(std::size_t length);
    // On real time: the count-up when the progress moved, then the completion when complete.
    engine::Sequence& AnimateProgress();
    // The line's first child slides in from the right.
    engine::Tween& AnimateReveal();
    // The completed look at once, without animation.
    void MarkCompleted();

    bool NeedsAnimation() const;
    bool IsComplete() const;
    bool HasRecord() const { return _challengeRecord.has_value(); }
    const ChallengeRecord* record() const { return _challengeRecord ? &*_challengeRecord : nullptr; }

    // Text colours of a completed line, lerped 0.65 from the world's base colour.
    engine::Color ChallengeTextCompleteForegroundColor() const;
    engine::Color ChallengeTextCompleteBackgroundColor() const;

    bool ReceivesUpdates() const override { return false; }

    static void RegisterType();

private:
    // The nearest pane above this line (active or not), found on first use.
    ChallengesPane* Pane() const;
    const ChallengesPane::ChallengeEntryOptions& Options() const;
    engine::Tween& MakeProgressTween();
    engine::Sequence& MakeCompleteSequence();
    void ShowProgress(int value);
    void SetStrikethrough(bool on);
    engine::TextLabel* Layer(int index) const;
    void ShowCompleteIcon();

    mutable engine::Ref<ChallengesPane> _challengesPane;
    mutable bool _warnedNoPane = false;
    std::optional<ChallengeRecord> _challengeRecord;
    // The counter's text, rewritten in place on every step of the count-up.
    std::string _progressText;
};
