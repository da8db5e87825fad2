/*
 * Enters the runner's components into the type registry, together with the fields and methods that
 * can be reached by name. Each chain binds a string to a member pointer, so the string and the C++
 * name may differ: "modelRoot" stands for _modelRoot. A renamed member therefore keeps its
 * registered name as long as the string stays. Types registered without a chain expose no members
 * here.
 */
#include "runner/Runner.h"

#include "platform/animation/Animation.h"
#include "platform/audio/AudioModule.h"
#include "platform/object/TypeRegistry.h"
#include "track/NPCCharacterSpawn.h"

void RegisterRunnerTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<KeyPressHandler>()
        .Field("key", &KeyPressHandler::_key)
        .Field("triggerOnKeyUp", &KeyPressHandler::_triggerOnKeyUp)
        .Method("Trigger", &KeyPressHandler::Trigger);
    // The moves are registered beside the data, so MoveLeft, Jump or Slide can be called by name
    // as well as from C++.
    registry.Register<InGameCharacter>()
        .Field("gravityMultiplier", &InGameCharacter::gravityMultiplier)
        .Field("modelRoot", &InGameCharacter::_modelRoot)
        .Field("characterFloorPosition", &InGameCharacter::_characterFloorPosition)
        .Field("sodaBottle", &InGameCharacter::_sodaBottle)
        .Field("sodaBottleAnimator", &InGameCharacter::_sodaBottleAnimator)
        .Field("onFlyingStart", &InGameCharacter::_onFlyingStart)
        .Field("onFlyingStop", &InGameCharacter::_onFlyingStop)
        .Field("jumpSfx", &InGameCharacter::_jumpSfx)
        .Field("crashSfx", &InGameCharacter::_crashSfx)
        .Field("restartSfx", &InGameCharacter::_restartSfx)
        .Field("changeLaneSfx", &InGameCharacter::_changeLaneSfx)
        .Field("changeLaneMidAirSfx", &InGameCharacter::_changeLaneMidAirSfx)
        .Field("slideSfx", &InGameCharacter::_slideSfx)
        .Field("flyingStartSfx", &InGameCharacter::_flyingStartSfx)
        .Field("slamSfx", &InGameCharacter::_slamSfx)
        .Field("segmentManager", &InGameCharacter::_segmentManager)
        .Field("isInvincible", &InGameCharacter::_isInvincible)
        .Method("MoveLeft", &InGameCharacter::MoveLeft)
        .Method("MoveRight", &InGameCharacter::MoveRight)
        .Method("Jump", &InGameCharacter::Jump)
        .Method("Slide", &InGameCharacter::Slide)
        .Method("Fly", &InGameCharacter::Fly)
        .Method("OnGameStart", &InGameCharacter::OnGameStart)
        .Method("Die", &InGameCharacter::Die)
        .Method("DieTutorial", &InGameCharacter::DieTutorial);
    // OnHit is a field and Hit a method; the similar names lead to different members.
    registry.Register<Blocker>()
        .Field("blockerType", &Blocker::blockerType)
        .Field("OnHit", &Blocker::OnHit)
        .Method("Hit", &Blocker::Hit);
    registry.Register<WallCollider>();
    registry.Register<TutorialTrigger>().Field("tutorialType", &TutorialTrigger::_tutorialType);
    // The characterSpawn field refers to a type that VehicleObstacle.h merely forward-declares;
    // its full header is included above.
    registry.Register<VehicleObstacle>()
        .Field("speedFactor", &VehicleObstacle::_speedFactor)
        .Field("characterSpawn", &VehicleObstacle::_characterSpawn)
        .Field("vehicleRoot", &VehicleObstacle::_vehicleRoot)
        .Field("vehicleLength", &VehicleObstacle::_vehicleLength)
        .Method("Hit", &VehicleObstacle::Hit);
    // Registration is left to the class itself, so changes to its names belong there and not here.
    GameCameraAnimator::RegisterType();
    registry.Register<CameraBillboard>();
    registry.Register<FixedRotation>().Field("rot", &FixedRotation::rot);
    registry.Register<CharacterSwipeManager>().Field("character", &CharacterSwipeManager::character);
    // These entries are plain settings; no method of the autopilot is registered.
    registry.Register<Autopilot>()
        .Field("seed", &Autopilot::seed)
        .Field("reactionFrames", &Autopilot::reactionFrames)
        .Field("mistakeRate", &Autopilot::mistakeRate)
        .Field("lookAhead", &Autopilot::lookAhead)
        .Field("startDelayFrames", &Autopilot::startDelayFrames)
        .Field("restartDelayFrames", &Autopilot::restartDelayFrames);
    registry.Register<RunReporter>();
}
