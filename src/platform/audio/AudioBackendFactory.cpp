/*
 * Keeps one process-wide list of named makers and turns a name into a back end. Create finds the
 * maker and passes its product to OpenOrNull, which opens it or puts the null back end in its
 * place, so neither returns a null pointer.
 */
#include "platform/audio/AudioBackendFactory.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

// A static inside a function is built on first use, so a maker can be registered even while other
// globals are still being initialised.
std::vector<std::pair<std::string, AudioBackendFactory::Maker>>& Makers() {
    static std::vector<std::pair<std::string, AudioBackendFactory::Maker>> makers;
    return makers;
}

std::unique_ptr<AudioBackend> OpenNull() {
    auto backend = std::make_unique<NullAudioBackend>();
    std::string ignored;
    backend->Open(ignored);
    return backend;
}

}  // namespace

void AudioBackendFactory::Register(std::string name, Maker maker) {
    for (auto& [n, m] : Makers()) {
        if (n == name) {
            // Registering a name again replaces its maker, which keeps names unique.
            m = std::move(maker);
            return;
        }
    }
    Makers().emplace_back(std::move(name), std::move(maker));
}

bool AudioBackendFactory::IsRegistered(std::string_view name) {
    for (const auto& entry : Makers()) {
        if (entry.first == name) return true;
    }
    return false;
}

std::unique_ptr<AudioBackend> AudioBackendFactory::Create(std::string_view name) {
    if (name == "null") return OpenNull();
    for (const auto& [n, maker] : Makers()) {
        // An empty maker, or one that returns null, ends in the warning for a missing candidate.
        if (n == name) return OpenOrNull(maker ? maker() : nullptr);
    }
    Log::Warning(
        "audio back end '{}' is not built into this program; sound is off (null back end). "
        "Link it and register it with AudioBackendFactory::Register at start-up",
        name);
    return OpenNull();
}

std::unique_ptr<AudioBackend> AudioBackendFactory::OpenOrNull(std::unique_ptr<AudioBackend> candidate) {
    if (!candidate) {
        Log::Warning("no audio back end was given; sound is off (null back end)");
        return OpenNull();
    }
    if (candidate->isOpen()) return candidate;
    std::string error;
    if (candidate->Open(error)) return candidate;
    Log::Warning("audio back end '{}' could not open a device ({}); sound is off (null back end)", candidate->name(),
                 error.empty() ? "no reason given" : error);
    return OpenNull();
}

}  // namespace engine
