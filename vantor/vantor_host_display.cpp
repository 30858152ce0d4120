// A lost display connection. The X library's own handler for it calls
// exit(), on whichever thread found the loss, while the game thread goes on
// presenting: the exit handlers would free the renderer under it. The
// process ends here instead, as the quit fallback ends it.
//
// The main thread usually finds the loss while it waits for events, but the
// game thread's next swapchain acquire may come first: the acquire fails, and
// the swapchain it leaves behind crashes the GPU driver when acquired again.
// So a failed acquire asks the display itself (CheckDisplay), and whichever
// thread finds the loss first ends the process.
#include "vantor/vantor_host.h"

#include "vantor/vantor_log.h"

#include <SDL3/SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

namespace {

// The X library's types, as far as they are used here: a display and its
// connection are only passed through.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler handler);
using DisplayString = char* (*)(void* display);
using Sync = int (*)(void* display, int discard);
using ConnectionOf = void* (*)(void* display);
using ConnectionHasError = int (*)(void* connection);

// Resolved by WatchDisplay, before the game thread starts; null without X.
DisplayString g_display_string = nullptr;
Sync g_sync = nullptr;

// Set by the first thread that ends the process for a lost display.
std::atomic<bool> g_ending{false};

// The symbol `name` of a library the process has already loaded, or null.
void* LoadedSymbol(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    return handle != nullptr ? dlsym(handle, name) : nullptr;
}

int DisplayLost(void* display) {
    // Both threads may find the loss; the first writes the line and ends the
    // process, the other waits for that (and ends it itself should the
    // first not get there).
    if (g_ending.exchange(true)) {
        SDL_Delay(2000);
        std::_Exit(1);
    }
    const char* name = display != nullptr && g_display_string != nullptr ? g_display_string(display) : nullptr;
    SDL_Log("Vantor host: lost the display %s; exiting", name != nullptr && name[0] != '\0' ? name : "(unnamed)");
    Vantor_LogFlush();
    std::_Exit(1);
}

// Whether the display's connection has failed. The library that hands out
// the connection under a display is loaded with the GPU driver's window-system
// code, after WatchDisplay: it is looked up here. Without it, whether another
// thread is already ending the process for a lost display.
bool ConnectionFailed(void* display) {
    const auto connection_of = reinterpret_cast<ConnectionOf>(LoadedSymbol("libX11-xcb.so.1", "XGetXCBConnection"));
    const auto has_error =
        reinterpret_cast<ConnectionHasError>(LoadedSymbol("libxcb.so.1", "xcb_connection_has_error"));
    if (connection_of == nullptr || has_error == nullptr) return g_ending.load();
    void* connection = connection_of(display);
    return connection != nullptr && has_error(connection) != 0;
}

}  // namespace

namespace VantorHost {

void WatchDisplay() {
    // Only the copy SDL already loaded: no X library means no X display.
    const auto set = reinterpret_cast<SetIOErrorHandler>(LoadedSymbol("libX11.so.6", "XSetIOErrorHandler"));
    if (set == nullptr) return;
    g_display_string = reinterpret_cast<DisplayString>(LoadedSymbol("libX11.so.6", "XDisplayString"));
    g_sync = reinterpret_cast<Sync>(LoadedSymbol("libX11.so.6", "XSync"));
    set(DisplayLost);
}

void CheckDisplay(SDL_Window* window) {
    if (g_sync == nullptr || window == nullptr) return;
    const SDL_PropertiesID properties = SDL_GetWindowProperties(window);
    void* display = SDL_GetPointerProperty(properties, SDL_PROP_WINDOW_X11_DISPLAY_POINTER, nullptr);
    if (display == nullptr) return;
    // A round trip: on a lost connection the X library calls DisplayLost
    // here. It returns at once when another thread has already found the
    // loss; the connection then tells.
    g_sync(display, 0);
    if (ConnectionFailed(display)) DisplayLost(display);
}

}  // namespace VantorHost
