/*
 * Builds authored challenges, offers one shared placeholder, fills the target into the description
 * on demand and lists the fields that asset readers set by name.
 */
#include "challenges/Challenge.h"

#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/object/TypeRegistry.h"

#include <utility>

Challenge::Challenge(std::string description, ChallengeContext context, ChallengeAttribute attribute,
                     int32_t targetValue)
    : _challengeDesc(std::move(description)), _context(context), _attribute(attribute), _targetValue(targetValue) {}

std::shared_ptr<const Challenge> Challenge::Placeholder() {
    static const auto placeholder = std::make_shared<const Challenge>(
        "More challenges coming soon", ChallengeContext::MultipleRuns, ChallengeAttribute::ComingSoon, 1);
    return placeholder;
}

const std::string& Challenge::ChallengeDescription() const {
    // Text without the token is handed back directly, so the cached copy stays empty for it.
    if (_challengeDesc.find(kTargetToken) == std::string::npos) return _challengeDesc;
    if (!_described) {
        // The flag is set only after the text is built; a target of 2500 turns "Run {target} m"
        // into "Run 2,500 m".
        _description = engine::ReplaceAll(_challengeDesc, kTargetToken, engine::Format("{0:n0}", _targetValue));
        _described = true;
    }
    return _description;
}

void Challenge::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<Challenge>()
        .Field("challengeDesc", &Challenge::_challengeDesc)
        .Field("context", &Challenge::_context)
        .Field("attribute", &Challenge::_attribute)
        .Field("targetValue", &Challenge::_targetValue);
}
