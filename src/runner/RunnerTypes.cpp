#include "runner/Runner.h"

#include "platform/object/TypeRegistry.h"

void RegisterRunnerTypes() {
    engine::TypeRegistry::Instance()
        .Register<KeyPressHandler>()
        .Field("key", &KeyPressHandler::_key)
        .Field("triggerOnKeyUp", &KeyPressHandler::_triggerOnKeyUp)
        .Method("Trigger", &KeyPressHandler::Trigger);
}
