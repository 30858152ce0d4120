// A lost display connection. The X library's own handler for it calls
// exit(), on whichever thread found the loss, while the game thread goes on
// presenting: the exit handlers would free the renderer under it. The
// process ends here instead, as the quit fallback ends it.
#include "vantor/vantor_host.h"

#include "vantor/vantor_log.h"

#include <SDL3/SDL.h>
#include <dlfcn.h>

#include <cstdlib>

namespace {

// The X library's types, as far as they are used here: a display is only
// passed through.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler handler);
using DisplayString = char* (*)(void* display);

DisplayString g_display_string = nullptr;

int DisplayLost(void* display) {
    const char* name = display != nullptr && g_display_string != nullptr ? g_display_string(display) : nullptr;
    SDL_Log("Vantor host: lost the display %s; exiting", name != nullptr && name[0] != '\0' ? name : "(unnamed)");
    Vantor_LogFlush();
    std::_Exit(1);
}

}  // namespace

namespace VantorHost {

void WatchDisplay() {
    // Only the copy SDL already loaded: no X library means no X display.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr) return;
    const auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
    g_display_string = reinterpret_cast<DisplayString>(dlsym(x11, "XDisplayString"));
    if (set != nullptr) set(DisplayLost);
}

}  // namespace VantorHost
