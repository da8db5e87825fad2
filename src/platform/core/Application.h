#pragma once
// Application: facts about the running build — its version, the platform it targets — and the
// platform's way of opening an outside link.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { Android, IPhone, Desktop };

class Application {
public:
    // The project version the build was made from ("0.1.0").
    static std::string_view version();
    // The platform this build targets (a constant of the build), unless a test overrides it.
    static RuntimePlatform platform();
    // Tests only: makes platform() answer `target`; std::nullopt restores the build's own.
    static void SetPlatformOverride(std::optional<RuntimePlatform> target);

    // Opens `url` with the platform's own opener (never through a shell). False when no opener is
    // installed or it refused; headless runs install none.
    static bool OpenURL(std::string_view url);
    // Whether an opener is installed; false where links cannot be opened at all (headless, or a
    // desktop without a program for them), so callers can say so before promising a page.
    static bool CanOpenURL();
    using UrlOpener = std::function<bool(std::string_view)>;
    static void SetUrlOpener(UrlOpener opener);
};

}  // namespace engine
