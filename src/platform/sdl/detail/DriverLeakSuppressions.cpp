#include "platform/sdl/detail/DriverLeakSuppressions.h"

#if defined(__SANITIZE_ADDRESS__)
#define LANES_LEAK_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LANES_LEAK_HOOKS 1
#endif
#endif

namespace engine::detail {

void UseDriverLeakSuppressions() {}

}  // namespace engine::detail

#ifdef LANES_LEAK_HOOKS

// NOTE: only system libraries are named here, never our code, so a leak of ours still fails.
// The GL driver is loaded by the EGL/GLX loaders and unloaded again at exit; its frames would then
// read as "<unknown module>", which no suppression can name. So in sanitizer builds no library
// is ever unloaded (below), and the driver's leaks are matched by its file name.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n"
           "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libubsan.so\n";
}

// Sanitizer builds only: libraries stay mapped until the process ends, so leak reports can name
// them. dlopen of a library that is already loaded returns it again, so nothing else changes.
extern "C" int dlclose(void*) { return 0; }

#endif
