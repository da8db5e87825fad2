#pragma once
// Challenge: one authored challenge — what is counted, how many, and within one run or over several.
// Read from a ladder asset (inline in a rank group); never changes after loading.

#include "challenges/ChallengeAttribute.h"
#include "challenges/ChallengeContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Challenge {
public:
    static constexpr std::string_view StaticTypeName() { return "Challenge"; }
    // Replaced by the target, digit-grouped, in the description.
    static constexpr std::string_view kTargetToken = "{target}";

    Challenge() = default;
    Challenge(std::string description, ChallengeContext context, ChallengeAttribute attribute, int32_t targetValue);

    // A challenge that nothing counts, for a ladder's end and for missing content.
    static std::shared_ptr<const Challenge> Placeholder();

    ChallengeContext Context() const { return _context; }
    ChallengeAttribute Attribute() const { return _attribute; }
    int32_t TargetValue() const { return _targetValue; }
    // The authored template, tokens left in.
    const std::string& DescriptionTemplate() const { return _challengeDesc; }
    // The template with every "{target}" replaced by the target formatted "{0:n0}" (2500 -> "2,500").
    // Built on first use and kept: a challenge never changes after loading.
    const std::string& ChallengeDescription() const;

    // Field table for the asset readers: "challengeDesc", "context", "attribute", "targetValue".
    static void RegisterType();

private:
    std::string _challengeDesc;
    ChallengeContext _context = ChallengeContext::SingleRun;
    ChallengeAttribute _attribute = ChallengeAttribute::ComingSoon;
    // NOTE: authored as at least 1; the ladder reader lifts smaller values (a 0 would complete at once).
    int32_t _targetValue = 1;
    mutable std::string _description;
    mutable bool _described = false;
};
