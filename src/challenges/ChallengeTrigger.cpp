/*
 * Turns a volume's configured type into one step of challenge progress. Fire() uses up the enabled
 * flag, asks AttributeFor() which attribute the type stands for and passes it to the challenge
 * manager; Awake() sets the flag again.
 */
#include "challenges/ChallengeTrigger.h"

#include "challenges/ChallengeManager.h"
#include "platform/core/Log.h"
#include "platform/object/TypeRegistry.h"

std::optional<ChallengeAttribute> ChallengeTrigger::AttributeFor(TriggerType type) {
    using A = ChallengeAttribute;
    switch (type) {
        case TriggerType::Van: return A::JumpOntoVan;
        case TriggerType::Bus: return A::JumpOntoBus;
        case TriggerType::GolfCart: return A::JumpOntoGolfCart;
        case TriggerType::ShoppingTrolley: return A::JumpOntoShoppingTrolley;
        case TriggerType::BumperCar: return A::JumpOverBumperCar;
        case TriggerType::Speaker: return A::JumpOnSpeaker;
        case TriggerType::DanceFloor: return A::JumpOntoDanceFloor;
        case TriggerType::GiftTable: return A::JumpOverGiftTable;
        case TriggerType::DancingTrinklet: return A::JumpOverDancingTrinklet;
        case TriggerType::CakeTable: return A::SlideUnderCakeTable;
        case TriggerType::PartyBanner: return A::RunThroughBanner;
        // A type added to the enum without a case here also goes uncounted, and Fire() gives no
        // warning for it.
        default: return std::nullopt;
    }
}

void ChallengeTrigger::Fire() {
    if (!_isEnabled) return;
    // Cleared before the lookups, so a type without an attribute, or a missing manager, uses up
    // the trigger too, and the warning below appears at most once per arming.
    _isEnabled = false;
    const std::optional<ChallengeAttribute> attribute = AttributeFor(_triggerType);
    if (!attribute) return;
    if (ChallengeManager* challenges = ChallengeManager::Instance()) {
        challenges->IncrementChallengeAttribute(*attribute, 1);
    } else {
        engine::Log::Warning("ChallengeTrigger on '{}': no ChallengeManager is alive, so this {} is not counted",
                             name(), engine::EnumName(_triggerType));
    }
}

void ChallengeTrigger::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<ChallengeTrigger>()
        .Field("triggerType", &ChallengeTrigger::_triggerType)
        .Method("Fire", &ChallengeTrigger::Fire);
}
