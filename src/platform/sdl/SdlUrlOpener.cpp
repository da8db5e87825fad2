/*
 * Passes web links to the system, but only after LinkCheck has found nothing wrong with them.
 * Install registers a function with Application that holds its own SdlUrlOpener; each call to it
 * runs Open, which checks the link and then calls the launcher.
 */
#include "platform/sdl/SdlUrlOpener.h"

#include "platform/core/Application.h"
#include "platform/core/LinkCheck.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace engine {

namespace {

bool OpenWithSdl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("the system could not open the link {} ({})", LinkCheck::Printable(url), SDL_GetError());
    return false;
}

}  // namespace

// An empty std::function throws when called, so the SDL launcher takes its place here and Open can
// call launcher_ without testing it.
SdlUrlOpener::SdlUrlOpener(Launcher launcher) : launcher_(launcher ? std::move(launcher) : Launcher(OpenWithSdl)) {}

std::string SdlUrlOpener::Refusal(std::string_view url) { return LinkCheck::Refusal(url); }

bool SdlUrlOpener::Open(std::string_view url) const {
    const std::string refusal = Refusal(url);
    if (!refusal.empty()) {
        Log::Warning("not opening the link '{}': {}", LinkCheck::Printable(url), refusal);
        return false;
    }
    return launcher_(std::string(url));
}

// Tries the folders from left to right and stops at the first hit. With "/usr/bin::/bin" it tests
// /usr/bin, skips the empty entry, then tests /bin.
bool SdlUrlOpener::FindInPath(std::string_view program, std::string_view searchPath) {
    while (!searchPath.empty()) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view folder = searchPath.substr(0, colon);
        if (!folder.empty()) {
            const std::string candidate = std::string(folder) + "/" + std::string(program);
            if (::access(candidate.c_str(), X_OK) == 0) return true;
        }
        // The last folder has no colon after it. Without this break, npos + 1 would wrap to 0,
        // remove nothing and loop forever.
        if (colon == std::string_view::npos) break;
        searchPath.remove_prefix(colon + 1);
    }
    return false;
}

void SdlUrlOpener::Install(Launcher launcher) {
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL hands links to xdg-open in a child process and reports success before it has run.
    const char* path = std::getenv("PATH");
    // A caller's own launcher does not depend on xdg-open, so the search is skipped for it. An
    // unset PATH becomes "", which finds nothing.
    if (!launcher && !FindInPath("xdg-open", path != nullptr ? path : "")) {
        Log::Warning("no xdg-open in PATH, so web links cannot be opened on this machine; install xdg-utils");
        Application::SetUrlOpener({});
        return;
    }
#endif
    Application::SetUrlOpener(
        [opener = SdlUrlOpener(std::move(launcher))](std::string_view url) { return opener.Open(url); });
}

}  // namespace engine
