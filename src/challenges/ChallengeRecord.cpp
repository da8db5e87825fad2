/*
 * Settles what a challenge record starts with and finds the icon that goes with it. The
 * constructor decides which challenge the record holds and its two progress values, and the
 * header's accessors then read those without further checks. Icon() passes the challenge's
 * attribute through IconName() to get a resource name and loads the sprite from that, so the
 * record itself keeps nothing about the icon.
 */
#include "challenges/ChallengeRecord.h"

#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <utility>

// Initialisers run in the order the fields are declared, and IsPlaceholder() reads _challenge, so
// _challenge must stay the first field. The later ones use the field because the parameter may
// already be moved from. With a target of 10 and a start of 12, progress becomes 10 and previous
// progress 12.
ChallengeRecord::ChallengeRecord(std::shared_ptr<const Challenge> challenge, int32_t startingProgress)
    : _challenge(challenge ? std::move(challenge) : Challenge::Placeholder()),
      _progress(IsPlaceholder() ? 0 : std::min(startingProgress, _challenge->TargetValue())),
      _previousProgress(IsPlaceholder() ? 0 : startingProgress) {}

std::shared_ptr<engine::Sprite> ChallengeRecord::Icon() const {
    return engine::Resources::Load<engine::Sprite>(IconName(Attribute()));
}

// The views point at string literals, so they stay valid for the whole run. The names follow no
// single pattern (Bounce gives Challenge_BounceObject).
std::string_view ChallengeRecord::IconName(ChallengeAttribute attribute) {
    using A = ChallengeAttribute;
    switch (attribute) {
        case A::Distance: return "Challenge_IconDistance";
        case A::Score: return "Challenge_IconScore";
        case A::Jump: return "Challenge_IconJump";
        case A::Boost: return "Challenge_IconBoost";
        case A::SlideUnderObstacle: return "Challenge_IconSlide";
        case A::JumpOntoVan: return "Challenge_IconVanJump";
        case A::NearMiss_NA: return "Challenge_IconNearMiss";
        case A::DistanceRaisedGround: return "Challenge_IconRaisedGround";
        case A::JumpOntoShoppingTrolley: return "Challenge_IconShoppingTrolleyJump";
        case A::CollectCoin: return "Challenge_IconCoins";
        case A::CollectLeafPile: return "Challenge_IconLeafPile";
        case A::CollectGift_NA: return "Challenge_IconGifts";
        case A::CollectBalloon: return "Challenge_IconBalloons";
        case A::JumpOntoBus: return "Challenge_IconBusJump";
        case A::Bounce: return "Challenge_BounceObject";
        case A::JumpOntoGolfCart: return "Challenge_IconGolfCartJump";
        case A::JumpOverBumperCar: return "Challenge_JumpBumperCar";
        case A::JumpOverGiftTable: return "Challenge_GiftTableJump";
        case A::JumpOntoDanceFloor: return "Challenge_DiscoJump";
        case A::JumpOverDancingTrinklet: return "Challenge_JumpDancingTrinklet";
        case A::CollectMusicNote: return "Challenge_MusicNote";
        case A::CollectPartyHat: return "Challenge_PartyHat";
        case A::PopPartyBalloon: return "Challenge_PartyBalloon";
        case A::SlideUnderCakeTable: return "Challenge_JumpCakeTable";
        case A::RunThroughBanner: return "Challenge_PartyBanner";
        case A::JumpOnSpeaker: return "Challenge_JumpSpeaker";
        case A::TouchDiscoBall: return "Challenge_DiscoBall";
        case A::CollectConfettiPile: return "Challenge_CollectConfetti";
        case A::ComingSoon: return "Challenge_IconQuestionMark";
        // The candies, Cart, Stumble_NA, DistanceSlide_NA and any unknown value.
        default: return "Challenge_IconCandy";
    }
}
