#pragma once
// ChallengesPane: the current world's three active challenges as a list of ChallengeEntry lines,
// titled and coloured for the world, counting up at the end of a run and flipping like a card
// when the world changes.

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/TweenHandle.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Sequence;
class Sprite;
}  // namespace engine

namespace Vellicor {
class TextProxy;
}

class ChallengeEntry;

class ChallengesPane : public engine::Component {
    LANES_COMPONENT(ChallengesPane)
public:
    // How the list looks in one world; element i of worldOptions belongs to ChallengeWorld i.
    struct ChallengeEntryOptions {
        static constexpr std::string_view StaticTypeName() { return "ChallengeEntryOptions"; }

        std::shared_ptr<engine::Sprite> challengeBackgroundSprite;
        std::shared_ptr<engine::Sprite> challengeIconBackgroundSprite;
        // The world's base colour; completed text colours are derived from it.
        engine::Color challengeBackgroundColor = engine::Color::White();
        engine::Color challengeProgressBackgroundColor = engine::Color::White();
    };

    ChallengesPane() = default;

    // Configuration and links (asset fields).
    engine::Ref<Vellicor::TextProxy> _title;
    engine::Ref<engine::Image> _challengesBG;
    engine::Ref<ChallengeEntry> _challengeEntryTemplate;
    engine::Ref<engine::GameObject> _challengeList;
    bool _autoAnimateProgress = true;
    bool _hideDuringTutorial = false;
    float _idleDuration = 0.0f;  // authored, not read
    std::vector<ChallengeEntryOptions> _worldOptions;
    // Vertical distance between two cloned lines (each clone sits index × this below the template).
    float _lineSpacing = 140.0f;

    // The options of the challenge manager's current world (a default set, with a warning, when
    // the array has no element for it).
    const ChallengeEntryOptions& CurrentWorldOptions() const;

    // Rebuilds the title, background and one entry per active challenge of the current world.
    void Reset();
    // Every entry whose progress moved animates in turn, on real time, after a 1 s delay; entries
    // complete since an earlier run are marked at once. A running sequence.
    engine::Sequence& AnimateProgress();
    // After 1 s, every entry slides in from the side in turn.
    engine::Sequence& AnimateReveal();

    // The entries below the list, in child order.
    std::vector<ChallengeEntry*> Entries() const;
    // The running world flip, if any.
    const engine::TweenHandle& changeWorldTween() const { return _changeWorldTween; }

    void OnEnable() override;
    void OnDisable() override;
    bool ReceivesUpdates() const override { return false; }

    static void RegisterType();

private:
    void OnWorldChange();
    void HideIfTutorial();
    void ResetAndAnimate();
    void DestroyEntries();

    engine::TweenHandle _changeWorldTween;
    bool _wasEnabled = false;
    bool _listening = false;
    mutable bool _warnedNoOptions = false;
};
