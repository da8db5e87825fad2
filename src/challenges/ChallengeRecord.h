#pragma once
// ChallengeRecord: one active challenge with the player's progress on it, owned by the challenge
// manager's list for a world. Not saved as a whole: the manager stores the progress alone.

#include "challenges/Challenge.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Sprite;
}

class ChallengeRecord {
public:
    // Progress starts at the smaller of `startingProgress` and the target; the previous progress
    // keeps `startingProgress` as given. A missing challenge stands in as the placeholder.
    // NOTE: a placeholder ("coming soon") starts at 0 and never completes, whatever was stored for
    // its slot, or a ladder's last group would show done and rank up past its end.
    ChallengeRecord(std::shared_ptr<const Challenge> challenge, int32_t startingProgress);

    const std::string& Description() const { return _challenge->ChallengeDescription(); }
    int32_t PrevProgress() const { return _previousProgress; }
    int32_t Progress() const { return _progress; }
    // Stored as given: no clamp, no notification.
    void SetProgress(int32_t value) { _progress = value; }
    int32_t ProgressMax() const { return _challenge->TargetValue(); }
    ChallengeContext Context() const { return _challenge->Context(); }
    ChallengeAttribute Attribute() const { return _challenge->Attribute(); }
    bool IsComplete() const { return !IsPlaceholder() && _progress >= _challenge->TargetValue(); }
    bool IsPlaceholder() const { return Attribute() == ChallengeAttribute::ComingSoon; }
    // The attribute's icon sprite, looked up on every read; nullptr when the sprite is missing.
    std::shared_ptr<engine::Sprite> Icon() const;
    void UpdatePreviousProgress() { _previousProgress = _progress; }

    const Challenge& challenge() const { return *_challenge; }

    // The icon sprite's resource name for `attribute` ("Challenge_IconCandy" for anything unlisted).
    static std::string_view IconName(ChallengeAttribute attribute);

private:
    // NOTE: never null (see the constructor).
    std::shared_ptr<const Challenge> _challenge;
    int32_t _progress = 0;
    int32_t _previousProgress = 0;
};
