#pragma once
// HUDScreen: the heads-up display of a run — bound score, distance and coin labels, the pause
// button, the tutorial's swipe prompts and the banner of a challenge completed during the run.

#include "framework/Screen.h"
#include "platform/core/Signal.h"
#include "platform/object/Ref.h"

class ChallengeEntry;
class ChallengeRecord;

namespace engine {
class GameObject;
}

class HUDScreen : public Vellicor::Screen {
    LANES_COMPONENT(HUDScreen)
public:
    // Configuration: the challenge banner; holds a ChallengeEntry at kBannerEntryPath.
    engine::Ref<engine::GameObject> _challengeStinger;
    // Configuration: the tutorial prompt; its Animator's int "State" picks the prompt (a TutorialType).
    engine::Ref<engine::GameObject> _tutorial;

    static constexpr const char* kBannerEntryPath = "ChallengeList/Challenge";

    void OnPausePressed();
    void OnPlayPressed();
    // Shows the prompt for a TutorialType value.
    void ShowTutorial(int idx);
    void HideTutorial();
    // Pops the banner for `rec` and hides it once the entry's progress animation has played.
    void OnWillCompleteChallenge(const ChallengeRecord& rec);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void RegisterType();

private:
    void PrepareBanner();
    ChallengeEntry* BannerEntry() const;

    engine::Connection _willComplete;
};
