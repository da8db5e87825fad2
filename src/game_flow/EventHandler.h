#pragma once
// EventHandler: a handler of a named event, identified by its object and method so that one built
// again at unregistration matches the registered one:
//   EventManager::StartListening(Events::GameStart, EventHandler::Bind(this, &InGameCharacter::OnGameStart));
//   EventManager::StopListening(Events::GameStart, EventHandler::Bind(this, &InGameCharacter::OnGameStart));
// A free function takes an explicit owner key: EventHandler::Function(&key, &OnSomething).

#include "framework/BoundCallback.h"

using EventHandler = Vellicor::BoundCallback<>;
