#pragma once
// Runner: the runner character's components (motion, swipe input, hazards, camera) and the key
// handlers. RegisterRunnerTypes() puts them into the type registry (idempotent).

#include "runner/Blocker.h"
#include "runner/BlockerType.h"
#include "runner/CharacterMotion.h"
#include "runner/CharacterPosition.h"
#include "runner/CharacterSwipeManager.h"
#include "runner/InGameCharacter.h"
#include "runner/KeyPressHandler.h"
#include "runner/TutorialTrigger.h"
#include "runner/TutorialType.h"
#include "runner/VehicleObstacle.h"
#include "runner/WallCollider.h"

void RegisterRunnerTypes();
