#pragma once
// Runner: the runner character's components (motion, swipe input, hazards, camera), the key
// handlers, the autopilot and the run reporter. RegisterRunnerTypes() puts them into the type
// registry (idempotent).

#include "runner/Autopilot.h"
#include "runner/Blocker.h"
#include "runner/BlockerType.h"
#include "runner/CameraBillboard.h"
#include "runner/CharacterMotion.h"
#include "runner/CharacterPosition.h"
#include "runner/CharacterSwipeManager.h"
#include "runner/FixedRotation.h"
#include "runner/GameCameraAnimator.h"
#include "runner/InGameCharacter.h"
#include "runner/KeyPressHandler.h"
#include "runner/RunReport.h"
#include "runner/RunReporter.h"
#include "runner/ScriptedBoost.h"
#include "runner/TutorialTrigger.h"
#include "runner/TutorialType.h"
#include "runner/VehicleObstacle.h"
#include "runner/WallCollider.h"

void RegisterRunnerTypes();
