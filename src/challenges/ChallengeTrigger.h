#pragma once
// ChallengeTrigger: a volume on a track piece (the top of a van, the air over a bumper car) that
// counts its interaction into the challenges once, the first time the runner enters it.

#include "challenges/ChallengeAttribute.h"
#include "platform/object/Component.h"
#include "platform/object/EnumTraits.h"

#include <cstdint>
#include <optional>

class ChallengeTrigger final : public engine::Component {
    LANES_COMPONENT(ChallengeTrigger)
public:
    enum class TriggerType : int32_t {
        None = 0,
        Van = 1,
        Bus = 2,
        GolfCart = 3,
        ShoppingTrolley = 4,
        BumperCar = 5,
        Speaker = 6,
        DanceFloor = 7,
        GiftTable = 8,
        DancingTrinklet = 9,
        CakeTable = 10,
        PartyBanner = 11,
    };

    // Called by the runner on entering the volume: reports the attribute once, then stays silent.
    void Fire();

    bool isEnabled() const { return _isEnabled; }
    TriggerType triggerType() const { return _triggerType; }
    // Code-built pieces (tools, tests) set it before the first Fire.
    void SetTriggerType(TriggerType type) { _triggerType = type; }

    // The attribute a trigger type reports; none for None and unknown values.
    static std::optional<ChallengeAttribute> AttributeFor(TriggerType type);

    bool ReceivesUpdates() const override { return false; }
    // Armed at creation, and again when a kept track piece is laid once more.
    void Awake() override { _isEnabled = true; }

    static void RegisterType();

private:
    // Configuration: which interaction the volume stands for. Where it sits makes the interaction;
    // the trigger tests nothing about the runner.
    TriggerType _triggerType = TriggerType::None;
    bool _isEnabled = true;
};

LANES_ENUM_NAMES(ChallengeTrigger::TriggerType, {"None", ChallengeTrigger::TriggerType::None},
                 {"Van", ChallengeTrigger::TriggerType::Van}, {"Bus", ChallengeTrigger::TriggerType::Bus},
                 {"GolfCart", ChallengeTrigger::TriggerType::GolfCart},
                 {"ShoppingTrolley", ChallengeTrigger::TriggerType::ShoppingTrolley},
                 {"BumperCar", ChallengeTrigger::TriggerType::BumperCar},
                 {"Speaker", ChallengeTrigger::TriggerType::Speaker},
                 {"DanceFloor", ChallengeTrigger::TriggerType::DanceFloor},
                 {"GiftTable", ChallengeTrigger::TriggerType::GiftTable},
                 {"DancingTrinklet", ChallengeTrigger::TriggerType::DancingTrinklet},
                 {"CakeTable", ChallengeTrigger::TriggerType::CakeTable},
                 {"PartyBanner", ChallengeTrigger::TriggerType::PartyBanner});
