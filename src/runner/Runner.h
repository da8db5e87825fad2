#pragma once
// Runner: the runner character's components (motion, swipe input, hazards, camera) and the key
// handlers. RegisterRunnerTypes() puts them into the type registry (idempotent).

#include "runner/KeyPressHandler.h"

void RegisterRunnerTypes();
