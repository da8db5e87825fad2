#include "platform/sdl/SdlUrlOpener.h"

#include "platform/core/Application.h"
#include "platform/core/LinkCheck.h"
#include "platform/core/Log.h"

#include <SDL.h>

namespace engine {

namespace {

bool OpenWithSdl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("the system could not open the link {} ({})", LinkCheck::Printable(url), SDL_GetError());
    return false;
}

}  // namespace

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

void SdlUrlOpener::Install(Launcher launcher) {
    Application::SetUrlOpener(
        [opener = SdlUrlOpener(std::move(launcher))](std::string_view url) { return opener.Open(url); });
}

}  // namespace engine
