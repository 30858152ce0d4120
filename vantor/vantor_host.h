// The process host. The main thread keeps the window system's event loop and
// copies every window event into the host event queue; the game runs on its
// own thread, "VantorGame", and drains that queue once per frame. With
// VANTOR_SINGLE_THREAD set (not empty, not starting with "0"), or when the
// platform cannot give the game a thread, everything runs on the main thread
// and these calls fall through to SDL.
#pragma once

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_video.h>

extern "C" {

// Runs the game entry `fn` and returns its result as the exit status. Normal
// play never returns: the game ends the process when it takes the quit event.
// If it does not within 3 seconds of the first quit, the host ends it.
int Vantor_HostMain(int (*fn)(void));

// Game thread: takes the oldest queued event. False, with `out` untouched,
// when none is queued. The text of a text event stays valid, and is never
// null, until the next call. On the game's own thread the keys and
// gamepads it reads follow the events taken here (vantor_host_input.h), and
// a press taken here shows at the next pad read even if let go before it
// (vantor_input_taps.h).
bool Vantor_HostPollEvent(SDL_Event* out);

// Pumps SDL's events when single-threaded; the main thread pumps otherwise.
void Vantor_HostPumpEvents(void);

// Runs fn(arg) on the main thread and returns once it has run (window
// creation, mode changes, file dialogs). Logged and skipped if SDL refuses.
void Vantor_HostRunOnMainThread(void (*fn)(void*), void* arg);

}  // extern "C"

namespace VantorHost {

// The VANTOR_SINGLE_THREAD rule for a value of the variable (null: unset).
bool SingleThreadRequested(const char* value);

// The main thread's treatment of one event: copies it, with its text, to the
// back of the queue.
void QueueEvent(const SDL_Event& event);

// True while the game runs on its own thread.
bool Threaded();

// The main thread's fallback for a quit the game does not take: the clock
// starts at the first quit event (later ones leave it) and the process is
// due to end more than 3000 ms after it.
class QuitFallback {
public:
    void Note(Uint32 type, Uint64 now_ms);
    bool Due(Uint64 now_ms) const;

private:
    bool started_ = false;
    Uint64 first_ = 0;
};

// Once the window system's library is in use: a lost display connection
// ends the process as the quit fallback does (the log flushed, one line
// naming the display, status 1, no exit handlers), instead of the X
// library's own exit(), whose handlers would free the renderer under the
// game thread. Nothing without an X display.
void WatchDisplay();

// A round trip to the window's X display on the calling thread, for a
// present whose swapchain acquire failed: on a lost connection the process
// ends here as WatchDisplay's handler ends it (or, when another thread found
// the loss first, through that thread), before the next present acquires
// again from the swapchain the loss left behind. Returns when the display
// answers, and at once for a window on no X display or before WatchDisplay.
void CheckDisplay(SDL_Window* window);

}  // namespace VantorHost
