#include "platform/input/InputModule.h"

namespace engine {

void RegisterInputTypes() {
    // Nothing to register yet: the module adds no component types.
}

}  // namespace engine
