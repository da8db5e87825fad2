#pragma once
// Profile: the save store and its keys, the player profile and the character definitions.
// RegisterProfileTypes() puts the folder's types and loaders into the registries (idempotent;
// also registers the challenges', the game flow's and the framework's).

#include "profile/Character.h"
#include "profile/CharacterRoster.h"
#include "profile/PlayerManager.h"
#include "profile/SaveKeys.h"
#include "profile/SaveManager.h"

void RegisterProfileTypes();
