/*
 * Keeps the process-wide paused and quit flags and signals changes of the first.
 */
#include "platform/input/AppLifecycle.h"

namespace engine {

namespace {
bool g_paused = false;
bool g_quit = false;
}  // namespace

Signal<bool>& AppLifecycle::pauseChanged() {
    static Signal<bool> signal;
    return signal;
}

bool AppLifecycle::paused() { return g_paused; }
void AppLifecycle::RequestQuit() { g_quit = true; }
bool AppLifecycle::quitRequested() { return g_quit; }

void AppLifecycle::NotifyPaused(bool paused) {
    if (paused == g_paused) return;
    // Stored before the signal is raised, so a listener calling paused() already sees the new
    // state.
    g_paused = paused;
    pauseChanged()(paused);
}

void AppLifecycle::Reset() {
    g_paused = false;
    g_quit = false;
}

}  // namespace engine
