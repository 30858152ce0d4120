/*
 * Runs the game's main function on its own thread while the main thread waits for SDL events.
 * MainLoop puts events into g_queue, Vantor_HostPollEvent takes them out for the game, and
 * Vantor_HostRunOnMainThread carries work in the opposite direction. If the environment asks for a
 * single thread, or events or the thread cannot be set up, the game function runs directly on the
 * caller's thread and the same entry points go straight to SDL. g_threaded selects between the two
 * paths.
 */
#include "vantor/vantor_host.h"

#include "vantor/vantor_host_input.h"
#include "vantor/vantor_input_internal.h"
#include "vantor/vantor_log.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>

namespace {

// Text needs an owned copy because SDL's event strings are temporary and the game reads the event
// later.
struct QueuedEvent {
    SDL_Event event;
    std::string text;
};

int (*g_game_main)(void) = nullptr;
int g_game_result = 0;
SDL_AtomicInt g_game_done;
// Atomic: SDL's event watchers ask for the mode on whatever thread pushes an
// event (vantor_input.cpp), a finished game thread's wake-up included.
std::atomic<bool> g_threaded{false};
// The game thread ends the process with exit() while the main thread may
// still be queueing events: the queue and its lock are never destroyed.
std::deque<QueuedEvent>& g_queue = *new std::deque<QueuedEvent>;
std::mutex& g_queue_lock = *new std::mutex;

int SDLCALL GameThread(void*) {
    g_game_result = g_game_main();
    // Set after the result is stored: once the main loop sees the flag, it reads g_game_result.
    SDL_SetAtomicInt(&g_game_done, 1);
    SDL_Event wake;
    SDL_zero(wake);
    wake.type = SDL_EVENT_USER;
    // Wakes the main loop at once instead of leaving it to its 50 ms timeout.
    SDL_PushEvent(&wake);
    return 0;
}

int MainLoop() {
    VantorHost::QuitFallback quit;
    for (;;) {
        if (SDL_GetAtomicInt(&g_game_done)) return g_game_result;
        SDL_Event event;
        // The timeout bounds how late the done flag and the quit deadline are noticed when no
        // events arrive.
        if (SDL_WaitEventTimeout(&event, 50)) {
            if (event.type == SDL_EVENT_USER) continue;
            quit.Note(event.type, SDL_GetTicks());
            VantorHost::QueueEvent(event);
        }
        if (quit.Due(SDL_GetTicks())) {
            // The game thread still runs and uses what exit handlers and
            // static destructors would tear down: none of them run. The log
            // is flushed first; settings and card saves are written whole
            // (to a new file put in place) and need nothing.
            SDL_Log("Vantor host: the game did not exit after quit; exiting");
            Vantor_LogFlush();
            std::_Exit(0);
        }
    }
}

int RunSingleThreaded(int (*fn)(void)) {
    g_threaded = false;
    return fn();
}

}  // namespace

namespace VantorHost {

// "1" and "yes" ask for a single thread; unset, empty or anything starting with 0 does not.
bool SingleThreadRequested(const char* value) { return value && value[0] != '\0' && value[0] != '0'; }

void QueueEvent(const SDL_Event& event) {
    QueuedEvent q{event, {}};
    switch (event.type) {
        case SDL_EVENT_TEXT_EDITING:
            if (event.edit.text) q.text = event.edit.text;
            // The borrowed pointer is dropped here, and Vantor_HostPollEvent points the event at
            // the owned copy.
            q.event.edit.text = nullptr;
            break;
        case SDL_EVENT_TEXT_INPUT:
            if (event.text.text) q.text = event.text.text;
            q.event.text.text = nullptr;
            break;
        case SDL_EVENT_TEXT_EDITING_CANDIDATES:
            // For this and the cases below only the pointers are dropped, with no copy: the game
            // still sees the event type but not the data.
            q.event.edit_candidates.candidates = nullptr;
            q.event.edit_candidates.num_candidates = 0;
            break;
        case SDL_EVENT_CLIPBOARD_UPDATE:
            q.event.clipboard.mime_types = nullptr;
            q.event.clipboard.num_mime_types = 0;
            break;
        case SDL_EVENT_DROP_FILE:
        case SDL_EVENT_DROP_TEXT:
        case SDL_EVENT_DROP_BEGIN:
        case SDL_EVENT_DROP_COMPLETE:
        case SDL_EVENT_DROP_POSITION:
            q.event.drop.source = nullptr;
            q.event.drop.data = nullptr;
            break;
        default:
            break;
    }
    std::lock_guard<std::mutex> lock(g_queue_lock);
    g_queue.push_back(std::move(q));
}

bool Threaded() { return g_threaded; }

void QuitFallback::Note(Uint32 type, Uint64 now_ms) {
    // Only the first quit starts the clock, so further ones do not extend the deadline.
    if (type != SDL_EVENT_QUIT || started_) return;
    started_ = true;
    first_ = now_ms;
}

// Strictly more than 3 seconds: 3000 ms is not yet due, 3001 is.
bool QuitFallback::Due(Uint64 now_ms) const { return started_ && now_ms - first_ > 3000; }

}  // namespace VantorHost

extern "C" {

int Vantor_HostMain(int (*fn)(void)) {
    if (VantorHost::SingleThreadRequested(std::getenv("VANTOR_SINGLE_THREAD"))) return RunSingleThreaded(fn);

    // Only the event subsystem is required. Failures of video, gamepad or audio are logged and the
    // game still starts.
    if (!SDL_Init(SDL_INIT_EVENTS)) {
        SDL_Log("Vantor host: SDL_Init(EVENTS) failed (%s); running single-threaded", SDL_GetError());
        return RunSingleThreaded(fn);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO)) VantorHost::WatchDisplay();
    else SDL_Log("Vantor host: SDL_Init(VIDEO): %s", SDL_GetError());
    if (!SDL_InitSubSystem(SDL_INIT_GAMEPAD)) SDL_Log("Vantor host: SDL_Init(GAMEPAD): %s", SDL_GetError());
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) SDL_Log("Vantor host: SDL_Init(AUDIO): %s", SDL_GetError());

    // All three must be set before the thread is created, since it may run and poll at once.
    g_game_main = fn;
    SDL_SetAtomicInt(&g_game_done, 0);
    g_threaded = true;

    SDL_PropertiesID props = SDL_CreateProperties();
    SDL_SetPointerProperty(props, SDL_PROP_THREAD_CREATE_ENTRY_FUNCTION_POINTER, reinterpret_cast<void*>(GameThread));
    SDL_SetStringProperty(props, SDL_PROP_THREAD_CREATE_NAME_STRING, "VantorGame");
    // 0x800000 bytes is a stack of 8 MiB.
    SDL_SetNumberProperty(props, SDL_PROP_THREAD_CREATE_STACKSIZE_NUMBER, 0x800000);
    SDL_Thread* thread = SDL_CreateThreadWithProperties(props);
    SDL_DestroyProperties(props);
    if (!thread) {
        SDL_Log("Vantor host: game thread not created (%s); running single-threaded", SDL_GetError());
        return RunSingleThreaded(fn);
    }
    // Nobody joins the thread; MainLoop learns of its end through g_game_done.
    SDL_DetachThread(thread);
    return MainLoop();
}

bool Vantor_HostPollEvent(SDL_Event* out) {
    if (!g_threaded) return SDL_PollEvent(out);
    // Owns the text of the last event handed out, until the next poll.
    static QueuedEvent current{};
    {
        std::lock_guard<std::mutex> lock(g_queue_lock);
        if (g_queue.empty()) return false;
        QueuedEvent& front = g_queue.front();
        current.event = front.event;
        current.text = std::move(front.text);
        g_queue.pop_front();
    }
    // Set after the move, so the pointer refers to the string in current. That one static buffer
    // is used outside the lock, so only one thread may poll.
    if (current.event.type == SDL_EVENT_TEXT_INPUT) current.event.text.text = current.text.c_str();
    if (current.event.type == SDL_EVENT_TEXT_EDITING) current.event.edit.text = current.text.c_str();
    *out = current.event;
    VantorHost::NoteInput(*out);
    VantorInput::NoteEvent(*out);
    return true;
}

void Vantor_HostPumpEvents(void) {
    // In threaded mode the main loop's wait already pumps events.
    if (!g_threaded) SDL_PumpEvents();
}

void Vantor_HostRunOnMainThread(void (*fn)(void*), void* arg) {
    if (!g_threaded) {
        fn(arg);
        return;
    }
    // Passing true blocks until fn has run, so arg may point to the caller's stack.
    if (!SDL_RunOnMainThread(fn, arg, true)) SDL_Log("Vantor host: SDL_RunOnMainThread failed (%s)", SDL_GetError());
}

}  // extern "C"
