#pragma once
// SdlUrlOpener: opens web links with the system's browser through SDL_OpenURL — never a shell —
// and refuses anything that is not a plain http or https address.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SdlUrlOpener {
public:
    // Hands a checked URL to the system; true when it was opened. Tests give their own.
    using Launcher = std::function<bool(const std::string& url)>;

    // No launcher: SDL_OpenURL.
    explicit SdlUrlOpener(Launcher launcher = {});

    // Checks `url`, then launches it; false (with the reason logged) when refused or not opened.
    bool Open(std::string_view url) const;

    // Empty when `url` may be opened; otherwise what is wrong with it.
    static std::string Refusal(std::string_view url);

    // Makes Application::OpenURL go through an SdlUrlOpener with `launcher`.
    static void Install(Launcher launcher = {});

private:
    Launcher launcher_;
};

}  // namespace engine
