#pragma once
// AudioBackendFactory: picks the output device at start-up. Real back ends register a maker by
// name; when the chosen one cannot open, sound goes to the null back end after one warning.

#include "platform/audio/AudioBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioBackendFactory {
public:
    using Maker = std::function<std::unique_ptr<AudioBackend>()>;

    // The app calls this for each real back end it links (e.g. "openal") before creating one.
    static void Register(std::string name, Maker maker);
    static bool IsRegistered(std::string_view name);

    // An open back end: "null" gives the null one quietly; an unregistered name, or one that
    // fails to open, gives the null one after exactly one warning.
    static std::unique_ptr<AudioBackend> Create(std::string_view name);
    // Opens `candidate` (unless it is open already); on failure, as above.
    static std::unique_ptr<AudioBackend> OpenOrNull(std::unique_ptr<AudioBackend> candidate);
};

}  // namespace engine
