#pragma once
// Profile: the save store and its keys. RegisterProfileTypes() puts the folder's components into
// the type registry (idempotent; also registers the game flow's and the framework's).

#include "profile/SaveKeys.h"
#include "profile/SaveManager.h"

void RegisterProfileTypes();
