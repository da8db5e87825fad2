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

    // Makes Application::OpenURL go through an SdlUrlOpener with `launcher`. Without one, on a
    // desktop where SDL would hand links to a program that is not installed (it reports success
    // all the same), no opener is installed at all and Application::CanOpenURL says so.
    static void Install(Launcher launcher = {});

    // Whether an executable `program` lies in one of the ':'-separated folders of `searchPath`.
    static bool FindInPath(std::string_view program, std::string_view searchPath);

private:
    Launcher launcher_;
};

}  // namespace engine
