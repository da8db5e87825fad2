#include "platform/sdl/SdlUrlOpener.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

constexpr std::size_t kMaxLength = 2048;
constexpr std::size_t kLoggedLength = 120;
constexpr std::array<std::string_view, 2> kSchemes = {"http://", "https://"};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The URL as it may go into a log line: printable, and short.
std::string Printable(std::string_view url) {
    std::string out(url.substr(0, kLoggedLength));
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) c = '?';
    }
    if (url.size() > kLoggedLength) out += "...";
    return out;
}

bool OpenWithSdl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("the system could not open the link {} ({})", Printable(url), SDL_GetError());
    return false;
}

}  // namespace

SdlUrlOpener::SdlUrlOpener(Launcher launcher) : launcher_(launcher ? std::move(launcher) : Launcher(OpenWithSdl)) {}

std::string SdlUrlOpener::Refusal(std::string_view url) {
    if (url.empty()) return "it is empty";
    if (url.size() > kMaxLength) return fmt::format("it is longer than {} characters", kMaxLength);
    const auto scheme = std::find_if(kSchemes.begin(), kSchemes.end(),
                                     [url](std::string_view s) { return StartsWithNoCase(url, s); });
    if (scheme == kSchemes.end()) return "only http:// and https:// links are opened";
    const bool plain = std::all_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f;
    });
    if (!plain) return "it holds spaces, control or non-ASCII characters (percent-encode them)";
    const std::string_view rest = url.substr(scheme->size());
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return "it names no host";
    return {};
}

bool SdlUrlOpener::Open(std::string_view url) const {
    const std::string refusal = Refusal(url);
    if (!refusal.empty()) {
        Log::Warning("not opening the link '{}': {}", Printable(url), refusal);
        return false;
    }
    return launcher_(std::string(url));
}

bool SdlUrlOpener::FindInPath(std::string_view program, std::string_view searchPath) {
    while (!searchPath.empty()) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view folder = searchPath.substr(0, colon);
        if (!folder.empty()) {
            const std::string candidate = std::string(folder) + "/" + std::string(program);
            if (::access(candidate.c_str(), X_OK) == 0) return true;
        }
        if (colon == std::string_view::npos) break;
        searchPath.remove_prefix(colon + 1);
    }
    return false;
}

void SdlUrlOpener::Install(Launcher launcher) {
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL hands links to xdg-open in a child process and reports success before it has run.
    const char* path = std::getenv("PATH");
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
