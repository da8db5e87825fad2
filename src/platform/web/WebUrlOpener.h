#pragma once
// WebUrlOpener: opens an outside link in a new browser tab (window.open, no opener, no referrer)
// once LinkCheck has passed it; the URL goes to the browser as a string, never as script.

#include <string_view>

namespace engine {

class WebUrlOpener {
public:
    // True when the link was handed to the browser; false when refused (logged).
    static bool Open(std::string_view url);
    // Makes Application::OpenURL go through Open.
    static void Install();
};

}  // namespace engine
