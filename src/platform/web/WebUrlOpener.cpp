#include "platform/web/WebUrlOpener.h"

#include "platform/core/Application.h"
#include "platform/core/LinkCheck.h"
#include "platform/core/Log.h"

#include <emscripten/emscripten.h>

#include <string>

namespace engine {

bool WebUrlOpener::Open(std::string_view url) {
    const std::string refusal = LinkCheck::Refusal(url);
    if (!refusal.empty()) {
        Log::Warning("not opening the link '{}': {}", LinkCheck::Printable(url), refusal);
        return false;
    }
    const std::string text(url);
    // NOTE: with noopener the browser answers null whether or not a pop-up blocker let it through.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, text.c_str());
    Log::Info("asked the browser to open {} in a new tab", LinkCheck::Printable(url));
    return true;
}

void WebUrlOpener::Install() {
    Application::SetUrlOpener([](std::string_view url) { return Open(url); });
}

}  // namespace engine
