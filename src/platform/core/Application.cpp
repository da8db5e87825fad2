/*
 * Answers version and platform questions from preprocessor symbols and hands links to an opener
 * installed at run time. The opener and the platform override live in function-local statics,
 * built on first use, so they can be reached even while other globals are still being initialised.
 */
#include "platform/core/Application.h"

#include "platform/core/Log.h"

namespace engine {

namespace {
Application::UrlOpener& Opener() {
    static Application::UrlOpener opener;
    return opener;
}
std::optional<RuntimePlatform>& PlatformOverride() {
    static std::optional<RuntimePlatform> target;
    return target;
}
}  // namespace

std::string_view Application::version() {
#ifdef LANES_VERSION
    // The macro must expand to a quoted string, since it is returned as it stands.
    return LANES_VERSION;
#else
    return "";
#endif
}

RuntimePlatform Application::platform() {
    if (PlatformOverride()) return *PlatformOverride();
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(__MACH__) && defined(LANES_IOS)
    return RuntimePlatform::IPhone;
#else
    return RuntimePlatform::Desktop;
#endif
}

bool Application::OpenURL(std::string_view url) {
    // An empty std::function throws when called, so it is tested first.
    if (!Opener()) {
        Log::Info("no link opener on this platform; not opening {}", url);
        return false;
    }
    return Opener()(url);
}

bool Application::CanOpenURL() { return static_cast<bool>(Opener()); }

void Application::SetPlatformOverride(std::optional<RuntimePlatform> target) { PlatformOverride() = target; }

void Application::SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

}  // namespace engine
