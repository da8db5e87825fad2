// LeakProbe: opens a window with its GL context as the game does and closes it; with --leak it
// also drops a block of its own. Under AddressSanitizer the first must pass and the second must
// fail, so the GL driver's suppressions never hide a leak of ours.

#include "platform/sdl/SdlWindow.h"

#include <cstdio>
#include <cstring>

namespace {

// Lost on purpose: nothing keeps the pointer.
void LeakABlockOfOurOwn() {
    char* volatile block = new char[64];
    std::memset(block, 1, 64);
    block = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const bool leak = argc > 1 && std::strcmp(argv[1], "--leak") == 0;
    {
        engine::WindowConfig config;
        config.hidden = true;
        config.width = 64;
        config.height = 64;
        const auto window = engine::SdlWindow::Open(config);
        if (!window) {
            std::fprintf(stderr, "LeakProbe: no window could be opened\n");
            return 2;
        }
        window->Swap();
    }
    if (leak) LeakABlockOfOurOwn();
    return 0;
}
